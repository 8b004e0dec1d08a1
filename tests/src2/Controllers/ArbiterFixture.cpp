// Gives the fixture's job manager stand-in its meta-object.
#include "ArbiterFixture.h"
