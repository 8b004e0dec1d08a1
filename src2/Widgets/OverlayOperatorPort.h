// The operator's port on the console's screen: questions, messages and wait notices become the
// overlays, with the titles, icons, sounds and priorities those have always had. It shows nothing
// while the overlay manager is not set up.
#pragma once

#include "Common/OperatorPort.h"

class OverlayOperatorPort final : public Operator::Port
{
public:
    // The one the overlay manager installs while it exists.
    static OverlayOperatorPort& instance();

    bool present() const override;
    void ask(const Operator::Question& question, QObject* receiver, std::function<void(int)> answered) override;
    void tell(const Operator::Message& message) override;
    std::unique_ptr<Operator::WaitNotice> wait(const QString& title, const QString& text) override;
};
