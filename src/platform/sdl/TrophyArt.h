#pragma once
#include "platform/sdl/ProceduralArt.h"

namespace sdl {

/// The monthly trophies of the daily challenge, 256 × 256. Every month has its own emblem on the cup's
/// medallion (snowflake, heart, clover, raindrop, flower, sun, star, gem, leaf, moon, crown, pine) in
/// its own enamel colour. The usual set is a gold cup on a walnut plinth; the 2024 set a silver cup with
/// leaf-shaped handles and a star medallion on a navy plinth.
SpriteImage MonthTrophy(int month, bool set2024);

}  // namespace sdl
