// PausePanel: the mission's pause panel, a bare screen of the click pattern.
#pragma once

#include "game/menu/BaseUI.h"

class PausePanel : public BaseUI {};
