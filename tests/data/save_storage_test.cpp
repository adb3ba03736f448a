/*
 * Checks how GameSaverStorage writes a record to a main and a backup slot and how it finds a
 * readable one again. Save() writes the main slot first and goes on to the backup only if that
 * worked; Load() tries the main slot, then the backup, then falls back to a new record. A slot
 * that cannot be read is renamed aside, so that the next save does not overwrite it. Init() has to
 * run first because it sets the directory, encoding and serializer of SaveFileStore, and these
 * settings last for the process, hence the fresh process and Sandbox around tests that use slots.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo

#include <algorithm>
#include <map>

#include "data/game_saver_constant.h"
#include "data/game_saver_storage.h"
#include "data/save_envelope.h"
#include "data/save_file_store.h"
#include "data/save_record_json.h"
#include "save_test_support.h"

namespace {

using save_test::LogCapture;
using save_test::Sandbox;

// The stamp is fixed, so two records with the same coins are equal and are written as the same
// bytes. The coin count tells records apart, and the filled bag sets them apart from the
// ObjPlayer() that a failed load returns.
ObjPlayer RecordWithCoins(int32_t coins) {
    ObjPlayer p;
    p.saveTimeStamp = "1700000000000";
    p.bag.items.emplace_back(2010101, coins);
    p.levels.levels.emplace_back(3010101);
    p.levels.currentLevelID = 3010101;
    return p;
}

// Wraps any text in a valid envelope, so that a refusal must come from the JSON or record checks
// behind it and not from the checksum.
std::string Envelope(const std::string& json) { return EncodeSaveEnvelope(json); }

// The storage set up in the sandbox, with `record` saved to both slots.
GameSaverStorage& StorageWith(const ObjPlayer& record) {
    // Init() comes before Save() because the save uses the path and format that Init() sets.
    GameSaverStorage& storage = GameSaverStorage::Instance();
    storage.Init();
    storage.Save(&record);
    return storage;
}

// The contents of the files that loading set aside for slot, oldest name first.
std::vector<std::string> SetAside(const std::filesystem::path& dir, const std::string& slot) {
    // The prefix includes ".unreadable-", so a search for SaveData_1 does not pick up the files of
    // SaveData_1_BackUp.
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(slot + ".unreadable-", 0) == 0)
            paths.push_back(entry.path());
    // Shorter names come first, and names of equal length are compared as text. This puts numbers
    // in numeric order: a name ending in -9 comes before the same name ending in -10, which plain
    // text order would reverse.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return a.string().size() != b.string().size() ? a.string().size() < b.string().size() : a < b;
    });
    std::vector<std::string> out;
    // Only regular files are read. Opening a FIFO for reading would wait for a writer and hang the
    // test, so other kinds are shown by a marker.
    for (const auto& p : paths)
        out.push_back(std::filesystem::is_regular_file(p) ? SaveTestReadFile(p) : "<not a file>");
    return out;
}

// The files set aside for `slot`, by name (the names carry the wall-clock second).
std::map<std::string, std::string> AsideFiles(const std::filesystem::path& dir, const std::string& slot) {
    // Reads each match directly, so use it only where the slots set aside are regular files;
    // SetAside() handles the other kinds.
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(slot + ".unreadable-", 0) == 0)
            out[entry.path().filename().string()] = SaveTestReadFile(entry.path());
    return out;
}

// These names are the file names on disk. Changing one would leave existing saves unfound, so it
// has to fail a test first.
TEST(SaveStorage, SlotNames) {
    EXPECT_EQ(GameSaverConstant::g_identifier, "SaveData_1");
    EXPECT_EQ(GameSaverConstant::g_identifierBackUp, std::string(GameSaverConstant::g_identifier) + "_BackUp");
    EXPECT_TRUE(GameSaverConstant::m_oldSaveDataName.empty());
}

// The full list of lines is compared, which fixes their order as well as their text. Missing slots
// are the normal first start and not an error.
TEST(SaveStorage, NoSlotsGivesANewRecordWithoutErrors) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        const ObjPlayer record = storage.Load();
        EXPECT_EQ(record, ObjPlayer());
        const std::string path = sandbox.dataDir().string() + "/SaveData_1";
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{
                                   "[Korvo] 开始初始化存档数据，保存存档路径为:" + path,
                                   "[Korvo] 初始化存档数据完成，保存存档路径为:" + path,
                                   "[Korvo] 开始加载存档......",
                                   "[Korvo] 没有存档，创建一份新的存档",
                                   "[Korvo] 加载存档结束.",
                               }));
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(std::filesystem::is_empty(sandbox.dataDir()) ||
                    !std::filesystem::exists(sandbox.slot("SaveData_1")))
            << "loading never writes";
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1_BackUp")));
    });
}

// The path is first set to something else, so the check for PersistentDataPath passes only if
// Init() really changes it.
TEST(SaveStorage, InitConfiguresTheStore) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        SaveFileStore::SetSavePath(SaveFileStore::SavePath::DataPath);
        GameSaverStorage::Instance().Init();
        EXPECT_TRUE(SaveFileStore::LogError());
        EXPECT_TRUE(SaveFileStore::Encode());
        EXPECT_EQ(SaveFileStore::GetSerializer(), SaveFileStore::Serializer::Json);
        EXPECT_EQ(SaveFileStore::GetSavePath(), SaveFileStore::SavePath::PersistentDataPath);
        // The first line still shows the directory that the setting named before Init.
        ASSERT_EQ(log.Infos().size(), 2u);
        EXPECT_EQ(log.Infos()[0], "[Korvo] 开始初始化存档数据，保存存档路径为:" + engine::Application::dataPath() + "/SaveData_1");
        EXPECT_EQ(log.Infos()[1],
                  "[Korvo] 初始化存档数据完成，保存存档路径为:" + sandbox.dataDir().string() + "/SaveData_1");
    });
}

// The log is cleared after Init() so that only the lines of the save remain: start, main slot,
// backup. Both files must hold the JSON of the record exactly as passed in, so the storage layer
// does not renew the time stamp.
TEST(SaveStorage, SaveWritesBothSlotsAsCheckedEnvelopes) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        log.Clear();
        const ObjPlayer record = RecordWithCoins(42);
        storage.Save(&record);
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"[Korvo] 开始保存存档......", "[Korvo] 保存主存档成功",
                                                         "[Korvo] 保存备份存档成功"}));
        for (const char* slot : {"SaveData_1", "SaveData_1_BackUp"}) {
            const std::string file = SaveTestReadFile(sandbox.slot(slot));
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(file.rfind("LAUNDRY-SAVE 1 ", 0), 0u) << slot;
            EXPECT_EQ(DecodeSaveEnvelope(file), SaveToJson(record).dump()) << slot;
        }
        EXPECT_EQ(storage.Load(), record);
    });
}

// The main slot is read and the backup, here unreadable, is never touched.
TEST(SaveStorage, GoodMainSlotLeavesBackupUnread) {
    // The backup is damaged after the save, so any attempt to read it would add an error line. A
    // healthy main slot must hide that damage completely.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer record = RecordWithCoins(7);
        GameSaverStorage& storage = StorageWith(record);
        SaveTestWriteFile(sandbox.slot("SaveData_1_BackUp"), "not a save file");
        LogCapture log;
        EXPECT_EQ(storage.Load(), record);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(log.CountStartingWith("[Korvo] 加载主存档成功"), 1);
        EXPECT_EQ(log.CountStartingWith("[Korvo] 加载备份存档"), 0);
    });
}

// One way to spoil a slot file. The function gets the intact contents and returns the damaged
// ones, so a case may alter the file or replace it outright.
struct Damage {
    const char* label;
    // Turns the intact slot file into the damaged one.
    std::string (*apply)(const std::string& file);
};

// Changes the lowest bit of the middle byte and keeps the length, so only the checksum can give it
// away. The input must not be empty. In these files the middle lies in the JSON behind the header,
// which is why ErrorLineCarriesTheReason can expect a checksum mismatch.
std::string FlipMiddleByte(const std::string& f) {
    std::string d = f;
    d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x01);
    return d;
}

// The cases go through the layers in turn: the envelope (changed, cut, empty or absent), the JSON
// inside a valid envelope, and the shape of the record. Plain JSON is refused even though its
// content is a good record. The non-JSON bytes are given with their length, 3, because the first
// is zero and would otherwise end the string. The 100000 nested brackets would exhaust the stack
// of a parser that recurses without a limit.
const Damage kDamages[] = {
    {"one flipped byte", FlipMiddleByte},
    {"flipped byte in the header",
     [](const std::string& f) {
         std::string d = f;
         // Index 3 is the N of LAUNDRY; flipping 0x20 makes it a lower-case n, so the opening word
         // no longer matches.
         d[3] ^= 0x20;
         return d;
     }},
    {"truncated", [](const std::string& f) { return f.substr(0, f.size() - 10); }},
    {"cut after the header", [](const std::string& f) { return f.substr(0, f.find('\n') + 1); }},
    {"empty file", [](const std::string&) { return std::string(); }},
    {"plain JSON without envelope", [](const std::string& f) { return DecodeSaveEnvelope(f); }},
    {"envelope around invalid JSON", [](const std::string&) { return Envelope(R"({"name":"Player",)"); }},
    {"envelope around non-JSON bytes",
     [](const std::string&) { return Envelope(std::string("\x00\x01\xff", 3)); }},
    {"envelope around JSON of the wrong shape", [](const std::string&) { return Envelope(R"([1,2,3])"); }},
    {"envelope around a record whose bag is a list",
     [](const std::string&) { return Envelope(R"({"name":"Player","saveTimeStamp":"0","bag":[]})"); }},
    {"envelope around a count past int32",
     [](const std::string&) {
         // The count 99999999999 is valid JSON but far above the int32 limit of 2147483647, so the
         // refusal comes from reading the record and not from parsing.
         return Envelope(R"({"name":"P","saveTimeStamp":"0","bag":{"items":[{"itemID":1,"count":99999999999}]},)"
                         R"("levels":{"levels":[],"currentLevelID":0}})");
     }},
    {"envelope around deeply nested JSON",
     [](const std::string&) { return Envelope(std::string(100000, '[') + std::string(100000, ']')); }},
    {"other format version",
     [](const std::string& f) {
         std::string d = f;
         // In "LAUNDRY-SAVE 1 " the version digit is at index 13, after the twelve characters of
         // the word and a space. The rest of the file stays intact, so only the version is wrong.
         d[13] = '2';
         return d;
     }},
};

// The backup is written once and has to serve every round, which also shows that loading leaves it
// alone. Each round puts a damaged main slot back, since the load before it moved the last one
// away.
TEST(SaveStorage, DamagedMainSlotFallsBackToBackup) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer record = RecordWithCoins(300);
        GameSaverStorage& storage = StorageWith(record);
        const std::string intact = SaveTestReadFile(sandbox.slot("SaveData_1"));
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(damage.label);
            SaveTestWriteFile(sandbox.slot("SaveData_1"), damage.apply(intact));
            // Taken before the load, so that removing these names afterwards leaves just the file
            // that this load set aside.
            const auto asideBefore = AsideFiles(sandbox.dataDir(), "SaveData_1");
            LogCapture log;
            EXPECT_EQ(storage.Load(), record);
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_EQ(log.Errors()[0].rfind("[Korvo] 加载主存档失败:", 0), 0u) << log.Errors()[0];
            const auto infos = log.Infos();
            // Only the last two lines are compared, because earlier ones include the notice of
            // where the damaged slot went.
            EXPECT_EQ(std::vector<std::string>(infos.end() - 2, infos.end()),
                      (std::vector<std::string>{"[Korvo] 加载备份存档成功", "[Korvo] 加载存档结束."}));
            EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1"))) << "set aside";
            // The one new file (which name sorts last depends on whether the clock's second turned).
            auto aside = AsideFiles(sandbox.dataDir(), "SaveData_1");
            for (const auto& [name, content] : asideBefore) aside.erase(name);
            ASSERT_EQ(aside.size(), 1u) << "one file set aside";
            EXPECT_EQ(aside.begin()->second, damage.apply(intact)) << "set aside unchanged";
        }
        EXPECT_EQ(SetAside(sandbox.dataDir(), "SaveData_1").size(), std::size(kDamages)) << "none replaced";
        // The next save rewrites both slots.
        storage.Save(&record);
        EXPECT_EQ(SaveTestReadFile(sandbox.slot("SaveData_1")), intact);
        LogCapture log;
        EXPECT_EQ(storage.Load(), record);
        EXPECT_EQ(log.CountStartingWith("[Korvo] 加载主存档成功"), 1);
    });
}

// The line must name the kind of error and its cause, as it is what remains to explain a lost
// save. The envelope is built first and damaged afterwards, so its checksum belongs to the
// undamaged JSON.
TEST(SaveStorage, ErrorLineCarriesTheReason) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        SaveTestWriteFile(sandbox.slot("SaveData_1"), FlipMiddleByte(Envelope(SaveToJson(RecordWithCoins(1)).dump())));
        LogCapture log;
        storage.Load();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("SaveEnvelopeError"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("checksum mismatch"), std::string::npos) << log.Errors()[0];
    });
}

// The two slots are damaged in different ways, and each gets its own error line, main before
// backup. The result is then the same as with no slots: the notice of a new record and an
// ObjPlayer() with default values.
TEST(SaveStorage, BothSlotsDamagedGivesTwoErrorsAndANewRecord) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer record = RecordWithCoins(300);
        GameSaverStorage& storage = StorageWith(record);
        const std::string intact = SaveTestReadFile(sandbox.slot("SaveData_1"));
        SaveTestWriteFile(sandbox.slot("SaveData_1"), intact.substr(0, 20));
        SaveTestWriteFile(sandbox.slot("SaveData_1_BackUp"), FlipMiddleByte(intact));
        LogCapture log;
        EXPECT_EQ(storage.Load(), ObjPlayer());
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_EQ(log.Errors()[0].rfind("[Korvo] 加载主存档失败:", 0), 0u);
        EXPECT_EQ(log.Errors()[1].rfind("[Korvo] 加载备份存档失败:", 0), 0u);
        EXPECT_EQ(log.CountStartingWith("[Korvo] 没有存档，创建一份新的存档"), 1);
    });
}

// One flipped byte in each slot must not lose the record for good: both are
// renamed aside, with a line naming where, before the next save writes new slots.
TEST(SaveStorage, UnreadableSlotsAreSetAsideBeforeTheNextSave) {
    // The save comes before the files are checked because it is the step that would overwrite the
    // damaged slots if they were still in place. Comparing contents shows that setting aside
    // changes the name and not a byte, so the 2000 coins can still be recovered by hand.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer record = RecordWithCoins(2000);
        GameSaverStorage& storage = StorageWith(record);
        const std::string main = FlipMiddleByte(SaveTestReadFile(sandbox.slot("SaveData_1")));
        const std::string backup = FlipMiddleByte(SaveTestReadFile(sandbox.slot("SaveData_1_BackUp")));
        SaveTestWriteFile(sandbox.slot("SaveData_1"), main);
        SaveTestWriteFile(sandbox.slot("SaveData_1_BackUp"), backup);
        LogCapture log;
        const ObjPlayer fresh = storage.Load();
        EXPECT_EQ(fresh, ObjPlayer());
        storage.Save(&fresh);
        EXPECT_EQ(SetAside(sandbox.dataDir(), "SaveData_1"), std::vector<std::string>{main});
        EXPECT_EQ(SetAside(sandbox.dataDir(), "SaveData_1_BackUp"), std::vector<std::string>{backup});
        EXPECT_EQ(log.CountStartingWith("[Korvo] 无法读取的存档已移到:" + sandbox.dataDir().string() +
                                        "/SaveData_1.unreadable-"),
                  1);
        EXPECT_EQ(log.CountStartingWith("[Korvo] 无法读取的存档已移到:" + sandbox.dataDir().string() +
                                        "/SaveData_1_BackUp.unreadable-"),
                  1);
        // The new slots hold the new record.
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier), fresh);
    });
}

// A FIFO or a directory in a slot's place is not read (a FIFO would block the
// open for ever): it is reported, set aside, and the other slot used.
TEST(SaveStorage, SlotThatIsNotARegularFileIsRefused) {
    // The backup that StorageWith() wrote supplies the record. A FIFO has no contents to compare,
    // so SetAside() reports its marker, and the final save must find the name free and put a
    // regular file there.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer record = RecordWithCoins(9);
        GameSaverStorage& storage = StorageWith(record);
        std::filesystem::remove(sandbox.slot("SaveData_1"));
        ASSERT_EQ(::mkfifo(sandbox.slot("SaveData_1").c_str(), 0600), 0);
        LogCapture log;
        EXPECT_EQ(storage.Load(), record);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("is not a regular file"), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(SetAside(sandbox.dataDir(), "SaveData_1"), std::vector<std::string>{"<not a file>"});
        storage.Save(&record);
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier), record);
    });
}

// The text "{}" would pass as a record with default values if it were read as bare JSON, so the
// error shows that the envelope is required. The absent backup adds no second error: a missing
// slot is not a damaged one.
TEST(SaveStorage, DamagedMainWithoutBackupGivesOneErrorAndANewRecord) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        SaveTestWriteFile(sandbox.slot("SaveData_1"), "{}");
        LogCapture log;
        EXPECT_EQ(storage.Load(), ObjPlayer());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("[Korvo] 加载主存档失败:", 0), 0u);
    });
}

// A directory in place of a slot: it cannot be replaced.
TEST(SaveStorage, UnwritableMainSlotLeavesBackupWithPreviousRecord) {
    // A file cannot be renamed over a directory, so replacing the main slot fails. The save must
    // then stop before the backup, which still holds 1 coin; going on would risk the last good
    // copy while the main slot is broken. The temporary file must be gone too.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        const ObjPlayer previous = RecordWithCoins(1);
        GameSaverStorage& storage = StorageWith(previous);
        std::filesystem::remove(sandbox.slot("SaveData_1"));
        std::filesystem::create_directory(sandbox.slot("SaveData_1"));
        LogCapture log;
        const ObjPlayer next = RecordWithCoins(2);
        storage.Save(&next);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("[Korvo] 保存主存档失败!!!!:", 0), 0u) << log.Errors()[0];
        EXPECT_EQ(log.CountStartingWith("[Korvo] 保存备份存档"), 0);
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp), previous);
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1.tmp")));
    });
}

// The opposite case: the main slot is already replaced when the backup fails. It is not rolled
// back, so the new record with 5 coins stays loadable and the failure is only logged.
TEST(SaveStorage, UnwritableBackupKeepsTheNewMain) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        std::filesystem::create_directories(sandbox.slot("SaveData_1_BackUp"));
        LogCapture log;
        const ObjPlayer record = RecordWithCoins(5);
        storage.Save(&record);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("[Korvo] 保存备份存档失败!!!!:", 0), 0u) << log.Errors()[0];
        EXPECT_EQ(log.CountStartingWith("[Korvo] 保存主存档成功"), 1);
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier), record);
    });
}

// A null record is reported and dropped before any slot is touched, so a caller's mistake cannot
// replace an existing save.
TEST(SaveStorage, NullRecordIsRefused) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        LogCapture log;
        storage.Save(nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Korvo] 保存存档失败:objPlayer为空，objPlayer == null:True"});
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
    });
}

// For each name, the file itself and the one with "_backup" added are deleted; this suffix is
// lower-case, unlike the "_BackUp" of the current slots. "Gone" has no files and gets neither a
// line nor an error, and "Keep" is not listed and stays. An empty list returns at once, without
// even the start and end lines.
TEST(SaveStorage, OldSlotsAreDeleted) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaverStorage& storage = GameSaverStorage::Instance();
        storage.Init();
        SaveTestWriteFile(sandbox.slot("Old"), "x");
        SaveTestWriteFile(sandbox.slot("Old_backup"), "x");
        SaveTestWriteFile(sandbox.slot("Keep"), "x");
        LogCapture log;
        storage.DeleteOldSaveData({"Old", "Gone"});
        const std::string base = sandbox.dataDir().string();
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"[Korvo] 开始删除旧存档......", "[Korvo] 删除文件:" + base + "/Old",
                                                         "[Korvo] 删除文件:" + base + "/Old_backup",
                                                         "[Korvo] 删除旧存档结束."}));
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("Old")));
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("Old_backup")));
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("Keep")));
        log.Clear();
        storage.DeleteOldSaveData({});
        EXPECT_TRUE(log.lines.empty());
    });
}

// An identifier becomes a file name in the save directory, so a separator or ".." could lead out
// of it, and an empty name or "." would mean the directory itself. The backslash is refused as
// well, although it is an ordinary character in POSIX file names.
TEST(SaveStorage, StoreRefusesIdentifiersThatAreNotFileNames) {
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b"})
        EXPECT_THROW(SaveFileStore::SlotPath(bad), std::invalid_argument) << bad;
}

}  // namespace
