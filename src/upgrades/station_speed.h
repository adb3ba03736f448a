// The stations the director's third track speeds up: the washing machines in
// the laundry, the parts and packing stations in the factory. They share one
// level (a station unlocked later catches up when it registers); the first
// is the reference for the level and the price of the next one.
#pragma once
#include <string>
#include <vector>

class Producer;

std::vector<Producer*> SpeedStations();
Producer* ReferenceStation();
// Every station one level up (those already at their last level stay).
void UpgradeSpeedStations();
// The reference's next level ("Lv 1: 3.0s->2.6s"; the card's title names the stations).
std::string StationSpeedGives();
