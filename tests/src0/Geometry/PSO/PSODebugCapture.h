// A collector test whose failure reports land in strings, run from the test's own folder.
#pragma once

#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

class PSODebugCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Failure reports go to the debug file in the working folder.
        std::filesystem::current_path(TestEnv::root());
        CompGeom::PolygonSetOps::Debug::setOutputStream(&m_debug);
        CompGeom::PolygonSetOps::Debug::setConsoleStream(&m_console);
    }
    void TearDown() override
    {
        CompGeom::PolygonSetOps::Debug::setOutputStream(nullptr);
        CompGeom::PolygonSetOps::Debug::setConsoleStream(nullptr);
    }

    std::ostringstream m_debug;
    std::ostringstream m_console;
};
