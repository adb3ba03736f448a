// Kinds of carriable items on the floor.
#pragma once

enum class ECollectableItemType : int {
    _NULL = 0,
    Parts = 1,
    Boxes = 2,
    Money = 3,
    DirtyCloth = 4,
    CleanCloth = 5,
    _COUNT = 6,
};
