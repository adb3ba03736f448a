// CashPile: where one cash-paying spot (a pick-up counter, a truck) lays its
// cash: a tidy pile of stacks side by side (columns x rows, spaced along the
// pile's right and forward), each stack rising one bundle thickness a layer,
// every layer filled before the next one starts. A thrown bundle jumps
// (flyIn) to the lowest free place and lies there still, in the World's
// LooseCash from the moment it lands.
//
// The pile holds at most columns x rows x maxLayers bundles. A payment that
// finds it full throws nothing: the bundles lying there, in turn, become
// worth one bundle more each, so the money stays exact and a floor nobody
// collects holds the same number of objects after two hours as after two
// minutes. A carrier whose cash sensor touches any bundle of the pile takes
// the whole pile (MoneyCollector).
#pragma once
#include <vector>

#include "floor/put_motion_data.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class CollectableItem;

class CashPile : public engine::Component {
    ENGINE_COMPONENT(CashPile)

    // Settings.
    int columns = 5;
    int rows = 2;
    int maxLayers = 10;
    float spacingX = 0.6f;     // between stacks along the pile's right
    float spacingZ = 0.36f;    // between rows along the pile's forward
    float layerHeight = 0.09f; // one bundle's thickness lying flat
    float baseHeight = 0.05f;  // of the lowest layer above the pile's point
    PutMotionData flyIn;       // from the payer to the bundle's place

    int Capacity() const;
    // Bundles lying on the pile or on their way to it.
    int Count() const;
    // What the bundles of the pile are worth together, in bundles.
    long long Worth() const;
    // The bundles lying on the pile or on their way to it, lowest place first.
    std::vector<CollectableItem*> Bundles() const;
    // World position of place i (layer-major: place Columns x Rows is the second layer's first).
    engine::Vector3 PlacePosition(int i) const;

    // A payment of one bundle. Full: the worth goes into the pile, nothing is
    // thrown and the result is false. Otherwise true: the caller makes the
    // bundle and hands it over with Receive.
    bool MakeRoom();
    // Takes a fresh cash bundle (its object active), sends it to its place.
    void Receive(engine::GameObject* cash);

    void Reflect(engine::Reflector& r) override;

private:
    int FreePlace() const;

    std::vector<engine::Ref<CollectableItem>> places_;  // by place; empty or collected: free
    int nextRaise_ = 0;                                 // the place whose bundle a full pile raises next
};
