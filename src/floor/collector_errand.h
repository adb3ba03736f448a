// What a non-player collector asks its carrier before loading at an output
// area: is it on a loading errand, and for which producer. The laundry helper
// implements it (as a second base beside its component base); a carrier
// whose object has none loads nowhere, since no errand can be confirmed.
#pragma once

class Producer;

class CollectorErrand {
public:
    virtual ~CollectorErrand() = default;
    virtual bool IsOnLoading() const = 0;
    virtual Producer* TargetProducer() const = 0;
};
