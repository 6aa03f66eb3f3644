// Ad: sets the screen to rotate with the device before its first frame, and logs an ad SDK's
// module events, which reach it by name.
#pragma once

#include <string>

#include "engine/core/component.h"

class Ad : public lf::Behaviour {
  public:
    void start() override;

    void onModuleLoadedEvent(const std::string& placement);
    void onModuleCachedEvent(const std::string& placement);
    void onModuleClosedEvent(const std::string& placement);
    // Called with all three values; a by-name call carries one argument, so this one is not
    // published.
    void onModuleFailedEvent(const std::string& placement, const std::string& error, bool cached);

    template <class V>
    static void operations(V& v) {
        v.op("onModuleLoadedEvent", &Ad::onModuleLoadedEvent);
        v.op("onModuleCachedEvent", &Ad::onModuleCachedEvent);
        v.op("onModuleClosedEvent", &Ad::onModuleClosedEvent);
    }
};
