// Reflectors over JSON: the writer turns settings into JSON, the reader sets
// them from JSON and reports every unknown field, wrong type and unresolved
// reference through an error callback (it never throws).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect.h"

namespace engine {

class JsonWriter final : public Reflector {
public:
    // How a reference is written (default: its handle as [index, generation]).
    using RefEncoder = std::function<nlohmann::json(const RefBase&)>;
    explicit JsonWriter(nlohmann::json& out, RefEncoder encoder = {});

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int& v) override { Put(name, v); }
    void Value(const char* name, int64_t& v) override { Put(name, v); }
    void Value(const char* name, float& v) override { Put(name, v); }
    void Value(const char* name, double& v) override { Put(name, v); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vector2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Value(const char* name, Vector3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void Value(const char* name, Quaternion& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w})); }
    void Value(const char* name, Color& v) override { Put(name, nlohmann::json::array({v.r, v.g, v.b, v.a})); }
    void Reference(const char* name, RefBase& ref, const RefType& type) override;
    bool BeginStruct(const char* name) override;
    void EndStruct() override { stack_.pop_back(); }
    bool BeginList(const char* name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override { stack_.pop_back(); }
    void EndList() override { stack_.pop_back(); }
    bool IsReading() const override { return false; }

private:
    nlohmann::json& Slot(const char* name);
    template <class T> void Put(const char* name, const T& v) { Slot(name) = v; }
    std::vector<nlohmann::json*> stack_;
    RefEncoder encoder_;
};

class JsonReader final : public Reflector {
public:
    // Sets `ref` from a JSON value (now or later); returns an error text or "".
    using RefResolver = std::function<std::string(RefBase& ref, const nlohmann::json& value, const RefType& type)>;
    using ErrorSink = std::function<void(const std::string&)>;

    // `context` starts every error line, e.g. "scenes/Level.json: object 'Floor/Machine': WashingMachine".
    JsonReader(const nlohmann::json& in, RefResolver resolver, ErrorSink errors, std::string context);

    // Reads `obj` (a component or struct) from the whole input object; keys in
    // `ignore` are not reported as unknown.
    template <class T> void ReadInto(T& obj, std::initializer_list<const char*> ignore = {}) {
        BeginRoot(ignore);
        obj.Reflect(*this);
        EndRoot();
    }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Reference(const char* name, RefBase& ref, const RefType& type) override;
    bool BeginStruct(const char* name) override;
    void EndStruct() override;
    bool BeginList(const char* name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool IsReading() const override { return true; }

    int errorCount() const { return errors_; }

private:
    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> seen;
        bool isObject;
    };
    void BeginRoot(std::initializer_list<const char*> ignore);
    void EndRoot();
    const nlohmann::json* Get(const char* name);
    std::string Where(const char* name) const;
    void Fail(const char* name, const std::string& what);
    void CheckUnknown(const Frame& f);
    template <class T> bool Number(const char* name, T& out);

    std::vector<Frame> stack_;
    const nlohmann::json& in_;
    RefResolver resolver_;
    ErrorSink sink_;
    std::string context_;
    int errors_ = 0;
};

// Vectors and colours accept [x, y, z] or {"x":..}; colours also "#rrggbb[aa]";
// quaternions accept [x, y, z, w] or Euler degrees [x, y, z].
bool JsonToVector3(const nlohmann::json& j, Vector3& out);
bool JsonToQuaternion(const nlohmann::json& j, Quaternion& out);

}  // namespace engine
