#include "Common/OperatorPort.h"

namespace Operator
{
namespace
{

// A run without a screen (the report program, a controller test): nobody to ask or tell.
class NobodyThere final : public Port
{
public:
    bool present() const override { return false; }
    void ask(const Question&, QObject*, std::function<void(int)>) override {}
    void tell(const Message&) override {}
    std::unique_ptr<WaitNotice> wait(const QString&, const QString&) override { return nullptr; }
};

NobodyThere s_nobody;
Port* s_installed = nullptr;

} // namespace

Port& port()
{
    return s_installed != nullptr ? *s_installed : s_nobody;
}

Port* install(Port* port)
{
    Port* previous = s_installed;
    s_installed = port;
    return previous;
}

} // namespace Operator
