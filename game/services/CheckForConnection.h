// CheckForConnection: the menus' connectivity check, a routine both menus start when they are
// created. It pings the probe address, waits 8 s of game time whatever the ping does, then
// writes "Connected!" or "Not Connected!".
#pragma once

#include "engine/core/routine.h"

lf::Routine CheckForConnection();
