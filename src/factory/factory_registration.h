// Appends a factory station to its list in the floor's producer roster, or
// says on one line why it could not.
#pragma once
#include <string>

#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"

template <class P>
void RegisterFactoryProducer(P* producer, ProducerManager::List<P>& (ProducerManager::*list)()) {
    GameManager* gm = GameManager::Instance();
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!roster) {
        engine::LogError(producer->gameObject()->name() + ": no ProducerManager to register with");
        return;
    }
    (roster->*list)().push_back(producer);
}
