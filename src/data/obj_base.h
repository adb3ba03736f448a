// Common base of the stored record objects. It carries no instance data, so
// nothing of it reaches the stored record.
#pragma once

class ObjBase {
public:
    static constexpr const char* g_identifier = "Korvo";

    bool operator==(const ObjBase&) const = default;
};
