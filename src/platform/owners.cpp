// OwnerName, GroupName: a page of a directory shows the same few owners on
// every row, and a lookup may reach a network directory service, so each id
// is asked about once for the life of the process.
#include "platform/owners.h"

#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<uint32_t, std::string>& Owners() {
    static auto* names = new std::unordered_map<uint32_t, std::string>;
    return *names;
}
std::unordered_map<uint32_t, std::string>& Groups() {
    static auto* names = new std::unordered_map<uint32_t, std::string>;
    return *names;
}

std::vector<char>& Buffer() {
    static std::vector<char> buffer(16384);
    return buffer;
}

std::string Lookup(uint32_t id, bool group) {
    std::vector<char>& buf = Buffer();
    for (;;) {
        int rc;
        const char* name = nullptr;
        if (group) {
            struct group g, *found = nullptr;
            rc = getgrgid_r(static_cast<gid_t>(id), &g, buf.data(), buf.size(), &found);
            if (rc == 0 && found) name = found->gr_name;
        } else {
            struct passwd p, *found = nullptr;
            rc = getpwuid_r(static_cast<uid_t>(id), &p, buf.data(), buf.size(), &found);
            if (rc == 0 && found) name = found->pw_name;
        }
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        return name && *name ? std::string(name) : std::to_string(id);
    }
}

const char* Cached(std::unordered_map<uint32_t, std::string>& names, uint32_t id, bool group) {
    auto it = names.find(id);
    if (it == names.end()) it = names.emplace(id, Lookup(id, group)).first;
    return it->second.c_str();
}

}  // namespace

const char* OwnerName(uint32_t uid) { return Cached(Owners(), uid, false); }
const char* GroupName(uint32_t gid) { return Cached(Groups(), gid, true); }

void ResetOwnerNames() {
    Owners().clear();
    Groups().clear();
}
