// GameOverPanel: a mission end panel as a bare screen of the click pattern.
#pragma once

#include "game/menu/BaseUI.h"

class GameOverPanel : public BaseUI {};
