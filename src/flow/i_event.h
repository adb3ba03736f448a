// Events of the bus: a key and up to two untyped parameters (the game passes
// boxed ints and bools).
#pragma once
#include <any>

// Keys 1 to 5 must keep the numbers of EGameState, because GameController casts the state to int
// and raises that as the key.
enum class EEventType {
    Debug_Info = 0,
    Game_Prepare = 1,
    Game_Playing = 2,
    Game_Win = 3,
    Game_Lose = 4,
    System_Shop = 5,
    Logic_AddItem = 6,
    Logic_ReduceItem = 7,
};

// The parameters are returned by reference into the event, so a handler that needs a value after
// its call must copy it.
class IEvent {
public:
    virtual ~IEvent() = default;
    virtual int GetKey() const = 0;
    virtual const std::any& GetParam1() const = 0;
    virtual const std::any& GetParam2() const = 0;
};

// A parameter that is not passed stays an empty any, which EventParam reads as its fallback.
class GameEvent : public IEvent {
public:
    explicit GameEvent(int key) : m_key(key) {}
    explicit GameEvent(EEventType key) : m_key(static_cast<int>(key)) {}
    GameEvent(int key, std::any p1) : m_key(key), m_param1(std::move(p1)) {}
    GameEvent(EEventType key, std::any p1) : m_key(static_cast<int>(key)), m_param1(std::move(p1)) {}
    GameEvent(int key, std::any p1, std::any p2) : m_key(key), m_param1(std::move(p1)), m_param2(std::move(p2)) {}
    GameEvent(EEventType key, std::any p1, std::any p2)
        : m_key(static_cast<int>(key)), m_param1(std::move(p1)), m_param2(std::move(p2)) {}
    int GetKey() const override { return m_key; }
    const std::any& GetParam1() const override { return m_param1; }
    const std::any& GetParam2() const override { return m_param2; }

private:
    int m_key = 0;
    std::any m_param1;
    std::any m_param2;
};

// Takes its key from the enumeration only. The bus looks at the key and not the class, so this
// reaches the same listeners as a GameEvent with that number.
class SysEvent : public IEvent {
public:
    explicit SysEvent(EEventType type) : m_eventType(type) {}
    SysEvent(EEventType type, std::any p1, std::any p2)
        : m_eventType(type), m_param1(std::move(p1)), m_param2(std::move(p2)) {}
    int GetKey() const override { return static_cast<int>(m_eventType); }
    const std::any& GetParam1() const override { return m_param1; }
    const std::any& GetParam2() const override { return m_param2; }

private:
    EEventType m_eventType;
    std::any m_param1;
    std::any m_param2;
};

// Reads a boxed parameter, or `fallback` when it is empty or of another type.
template <class T> T EventParam(const std::any& p, T fallback = T{}) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a boxed int 1 read as bool gives the fallback.
    const T* v = std::any_cast<T>(&p);
    return v ? *v : fallback;
}
