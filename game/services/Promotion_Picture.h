// The sprite a picture download shows: the whole picture, pivot at its bottom-left corner. A
// failed download, or a body that is not a picture within the size limit, shows the platform's
// placeholder picture instead.
#pragma once

#include "engine/net/web_request.h"
#include "engine/scene/asset_ref.h"

lf::SpriteRef Promotion_Picture(const lf::WebRequest& request);
