// ProducerConsistency: the bookkeeping rules every producer keeps between
// frames, checked from outside (tests, long simulated runs).
//
// Per producer:
//   - NowInputAreaCount == entries of InputAreaItemList, NowOutputAreaCount ==
//     entries of OutputAreaItemList, and no entry is a destroyed object (lost);
//   - 0 <= NowOutputAreaCount <= ExpressionOutputCount <= MaxOutputAreaCount
//     (places are reserved before items land);
//   - 0 <= NowInputAreaCount <= MaxInputAreaCount;
//   - 0 <= ExpressionInputCount <= NowInputAreaCount + the item being worked
//     on (a washing machine's drum bundle has left the list but is not used up);
//   - items in the areas are of the area's kind; output items are not taken;
//   - no item sits twice in one list or in two lists (CheckAll: across producers).
#pragma once
#include <string>
#include <vector>

class Producer;

class ProducerConsistency {
public:
    // Appends one line per broken rule; true when there is none.
    static bool Check(const Producer& producer, std::vector<std::string>& problems);
    // Every producer of the current World, and no item in two producers' lists.
    static bool CheckAll(std::vector<std::string>& problems);
    // Items a producer has taken out of its input list but not used up yet.
    static int ItemsInProcess(const Producer& producer);
};
