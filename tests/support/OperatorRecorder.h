// A port for tests: it records every question, message and wait notice, and answers questions from
// a script, so jobs and controllers run without a screen. Installed while it lives.
#pragma once

#include "Common/OperatorPort.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class OperatorRecorder final : public Operator::Port
{
public:
    struct Asked
    {
        Operator::Question question;
        QPointer<QObject> receiver;
        std::function<void(int)> answered;
        bool open = true;
    };

    struct Waited
    {
        QString title;
        QString text;
        std::shared_ptr<bool> up;
    };

    OperatorRecorder() : m_previous(Operator::install(this)) {}
    ~OperatorRecorder() override { Operator::install(m_previous); }
    OperatorRecorder(const OperatorRecorder&) = delete;
    OperatorRecorder& operator=(const OperatorRecorder&) = delete;

    // Without a screen, present() is false; the calls are recorded all the same.
    void setPresent(bool present) { m_present = present; }

    // Each answer goes to the next question asked, once the event loop runs: a screen never
    // answers inside the call that asks.
    void script(std::initializer_list<int> answers) { m_script.insert(m_script.end(), answers); }

    // Answers the oldest open question; false when none is open.
    bool answer(int id)
    {
        for (std::size_t i = 0; i < m_asked.size(); ++i)
            if (m_asked[i].open)
                return answerAt(i, id);
        return false;
    }

    const std::vector<Asked>& asked() const { return m_asked; }
    const std::vector<Operator::Message>& told() const { return m_told; }
    const std::vector<Waited>& waits() const { return m_waits; }
    int waitsUp() const
    {
        int n = 0;
        for (const Waited& w : m_waits)
            n += *w.up ? 1 : 0;
        return n;
    }

    bool present() const override { return m_present; }

    void ask(const Operator::Question& question, QObject* receiver, std::function<void(int)> answered) override
    {
        m_asked.push_back({question, receiver, std::move(answered), true});
        if (m_script.empty())
            return;
        const int id = m_script.front();
        m_script.pop_front();
        const std::size_t index = m_asked.size() - 1;
        QTimer::singleShot(0, receiver, [this, index, id] { answerAt(index, id); });
    }

    void tell(const Operator::Message& message) override { m_told.push_back(message); }

    std::unique_ptr<Operator::WaitNotice> wait(const QString& title, const QString& text) override
    {
        auto up = std::make_shared<bool>(true);
        m_waits.push_back({title, text, up});
        return std::make_unique<Notice>(up);
    }

private:
    class Notice final : public Operator::WaitNotice
    {
    public:
        explicit Notice(std::shared_ptr<bool> up) : m_up(std::move(up)) {}
        ~Notice() override { *m_up = false; }

    private:
        std::shared_ptr<bool> m_up;
    };

    bool answerAt(std::size_t index, int id)
    {
        Asked& asked = m_asked[index];
        if (!asked.open)
            return false;
        asked.open = false;
        // Like a pop-up whose receiver went: nobody hears the answer.
        if (asked.receiver.isNull())
            return false;
        const auto answered = asked.answered;
        answered(id);
        return true;
    }

    Operator::Port* m_previous;
    bool m_present = true;
    std::deque<int> m_script;
    std::vector<Asked> m_asked;
    std::vector<Operator::Message> m_told;
    std::vector<Waited> m_waits;
};
