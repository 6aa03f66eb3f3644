// What the online-service tests share: a loopback world (NetTest), the online settings pointed
// at its server, and a receiver of "ref_OpenPoPUP" that counts the messages.
#pragma once

#include "engine/net/web_address.h"
#include "engine/render/textures.h"
#include "engine/scene/register.h"
#include "engine/ui/ui.h"
#include "game/services/Online_Settings.h"
#include "tests/support/net_fixture.h"

namespace lf::test {

class PopupProbe : public Behaviour {
  public:
    int opened = 0;
    void ref_OpenPoPUP() { ++opened; }

    template <class V>
    static void operations(V& v) {
        v.op("ref_OpenPoPUP", &PopupProbe::ref_OpenPoPUP);
    }
};

// Owns routines started from a test.
class RoutineHost : public Behaviour {};

class ServicesTest : public NetTest {
  protected:
    ServicesTest() {
        register_type<PopupProbe>(world.types(), "PopupProbe");
        auto& settings = Online_Settings::Current();
        settings.probe_address = "127.0.0.1";
        settings.probe_page = server.url("/probe");
        settings.link_file = server.url("/link");
        settings.promotion_picture = server.url("/promo.png");
        settings.cross_promotion_picture = server.url("/cross.png");
    }

    Online_Settings& settings() { return Online_Settings::Current(); }

    bool logged(std::string_view text) const { return world.log().contains(text); }

    // The texture behind the sprite an image shows; null when it shows none of ours.
    const Texture* shown(const Image& image) {
        auto& textures = world.service<Textures>();
        const Sprite* sprite = textures.find_sprite(image.sprite);
        return sprite ? textures.find(sprite->texture) : nullptr;
    }
};

}  // namespace lf::test
