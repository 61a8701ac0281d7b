#include "game/player/ToolSO.h"

// ToolSO is plain authored data; its reader is declared with the player's content registration.
