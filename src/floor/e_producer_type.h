// Kinds of stations that take items in and/or put items out.
#pragma once

enum class EProducerType : int {
    _NULL = 0,
    Part = 1,
    Package = 2,
    Truck = 3,
    Customer = 4,
    Washing = 5,
    Counter = 6,
    NewCounter = 7,
    _COUNT = 8,
};
