// What jobs, controllers and arbiters ask of the operator: a question with its answers, a message
// of a kind, a wait notice while blocking work runs. The console's screen implements it with its
// overlays and tests with a recorder, so this code needs no widget kit.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace Operator
{

enum class Kind
{
    Information,
    Warning,
    Error
};

// Priorities order the messages waiting to be shown, higher first; at once puts a message in front
// of the one shown, which waits behind it.
inline constexpr int PRIORITY_NORMAL = 0;
inline constexpr int PRIORITY_AT_ONCE = 3;

// A message that closes by itself. Seconds: shown this long (0: until touched), this long once
// another one waits behind it (0: no limit then), and given up when not shown within the last
// (negative: never).
struct Message
{
    Kind kind = Kind::Information;
    std::optional<QString> title; // without one, the usual title of its kind
    QString text;
    float showFor = 0.0F;
    float showForWhileOthersWait = 0.0F;
    float giveUpAfter = -1.0F;
    int priority = PRIORITY_NORMAL;
};

struct Answer
{
    QString text;
    int id = 0;
};

// The answers in rows, filled row by row; one row unless said otherwise.
struct Question
{
    std::optional<QString> title; // without one, the usual title of questions
    QString text;
    std::vector<Answer> answers;
    int rows = 1;
};

// Up while the object lives.
class WaitNotice
{
public:
    virtual ~WaitNotice() = default;
};

class Port
{
public:
    virtual ~Port() = default;

    // Whether someone can see a question: without a screen no question is worth asking.
    virtual bool present() const = 0;
    // The answer arrives later, at most once, and never once receiver is gone; a question that
    // cannot be shown is never answered.
    virtual void ask(const Question& question, QObject* receiver, std::function<void(int answer)> answered) = 0;
    virtual void tell(const Message& message) = 0;
    // Shown at once, in front of any message; null when nothing can be shown.
    virtual std::unique_ptr<WaitNotice> wait(const QString& title, const QString& text) = 0;
};

// The port in use; one that shows nothing while none is installed.
Port& port();

// Makes port the one in use (null: none) and returns the one it replaces.
Port* install(Port* port);

// Installs a port for its own lifetime and then puts the previous one back.
class ScopedPort
{
public:
    explicit ScopedPort(Port* port) : m_previous(install(port)) {}
    ~ScopedPort() { install(m_previous); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    Port* m_previous;
};

} // namespace Operator
