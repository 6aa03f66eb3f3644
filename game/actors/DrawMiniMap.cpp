#include "game/actors/DrawMiniMap.h"

#include "engine/core/world.h"

// The overlay pass runs once per repaint; layout passes do not reach behaviours here.
void DrawMiniMap::on_overlay() {
    world().service<lf::Overlay>().draw_texture(place, miniMapTexture.name, &miniMapMaterial);
}
