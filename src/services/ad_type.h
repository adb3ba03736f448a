// Kinds of advertisement and the ad networks the game knows.
#pragma once

enum class AdType { RewardVideo = 0, Interstitial = 1 };

// Value 1 is a network this system has no adapter or name for.
enum class ADPlatform { None = 0, Reserved = 1, Union = 2, AnyThink = 3 };

const char* ADPlatformName(ADPlatform platform);
