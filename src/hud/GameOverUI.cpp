/*
 * Registers the panel with BaseUI as base, adding nothing of its own.
 */
#include "hud/GameOverUI.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(GameOverUI, BaseUI) {}
