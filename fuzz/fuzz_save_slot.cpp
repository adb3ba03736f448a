// A save slot file as it lies on disk: the bytes are written to SaveData_1 and
// loaded through the store (file, envelope, JSON, record). Every outcome is a
// record, nothing (no file), or an exception the storage reports; a record
// that loads saves and loads back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/obj_player.h"
#include "data/save_file_store.h"
#include "fuzz_check.h"
#include "platform/application.h"
#include "platform/log.h"

namespace {

const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "laundry_fuzz_save_XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(d.data()) != nullptr);
        engine::LogStream::SetEcho(false);
        engine::Application::SetPersistentDataPath(d);
        SaveFileStore::SetEncode(true);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path slot = std::filesystem::path(Dir()) / "SaveData_1";
    {
        std::ofstream out(slot, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::optional<ObjPlayer> record;
    try {
        record = SaveFileStore::Load<ObjPlayer>("SaveData_1");
    } catch (const std::exception&) {
        return 0;  // damaged: the storage logs it and tries the backup
    }
    FUZZ_CHECK(record.has_value());
    SaveFileStore::Save("SaveData_1_BackUp", *record);
    FUZZ_CHECK(SaveFileStore::Load<ObjPlayer>("SaveData_1_BackUp") == record);
    return 0;
}
