// ProducerManager: the floor's producers by kind, in the order they
// registered. Each concrete producer appends itself once, in its own set-up
// before its first frame; nothing removes entries (a destroyed producer's
// entry tests false). The first washing machine is the reference for the
// shared washing level.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

class PartsProducer;
class PackageProducer;
class TruckProducer;
class WashingMachine;
class CounterProducer;
class NewCounterProducer;

class ProducerManager : public engine::Component {
    ENGINE_COMPONENT(ProducerManager)

    template <class T> using List = std::vector<engine::Ref<T>>;

    // Producers add themselves through the list itself.
    List<PartsProducer>& PartsProducersList() { return partsProducersList; }
    List<PackageProducer>& PackageProducersList() { return packageProducersList; }
    List<TruckProducer>& TruckProducersList() { return truckProducersList; }
    List<WashingMachine>& WashingMachinesList() { return washingMachinesList; }
    List<CounterProducer>& CounterProducersList() { return counterProducersList; }
    List<NewCounterProducer>& NewCounterProducersList() { return newCounterProducersList; }

private:
    List<PartsProducer> partsProducersList;
    List<PackageProducer> packageProducersList;
    List<TruckProducer> truckProducersList;
    List<WashingMachine> washingMachinesList;
    List<CounterProducer> counterProducersList;
    List<NewCounterProducer> newCounterProducersList;
};
