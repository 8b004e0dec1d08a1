#include "RunHarness.h"

namespace RunHarness
{
void vArm(QWidget*)
{
}
} // namespace RunHarness
