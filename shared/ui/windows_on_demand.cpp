#include "shared/ui/windows_on_demand.h"

#include <map>

namespace {

std::map<const void*, std::function<void()>>& makers() {
    static std::map<const void*, std::function<void()>> table;
    return table;
}

}  // namespace

void RegisterWindowMaker(const void* global, std::function<void()> make) {
    makers()[global] = std::move(make);
}

void MakeRegisteredWindow(const void* global) {
    const auto maker = makers().find(global);
    if (maker != makers().end()) maker->second();
}

void ForgetWindowMakers() {
    makers().clear();
}
