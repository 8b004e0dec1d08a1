// The field application model's parts and its face: every signal a part emits reaches the model
// at once under the same name, every signal of the model (but the end of a fix) comes from a
// part, and a reader of one part sees what the model's readers see.
#include "ModelTestSupport.h"

#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace FieldApplicationModelPartsTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;

namespace
{

struct SPart
{
    const char* name;
    QObject* object;
};

std::vector<SPart> parts()
{
    Model& m = model();
    return {{"position", &m.positionPart()},
            {"boom", &m.boomPart()},
            {"guidance", &m.guidancePart()},
            {"boundaries", &m.boundariesPart()},
            {"coverage", &m.coveragePart()}};
}

// Emits one of the object's own signals with default-constructed arguments, as its emit would.
void emitSignal(QObject* object, const QMetaMethod& method, int localSignalIndex)
{
    std::vector<void*> args(static_cast<size_t>(method.parameterCount()) + 1, nullptr);
    for (int i = 0; i < method.parameterCount(); ++i)
        args[static_cast<size_t>(i) + 1] = method.parameterMetaType(i).create();
    QMetaObject::activate(object, object->metaObject(), localSignalIndex, args.data());
    for (int i = 0; i < method.parameterCount(); ++i)
        method.parameterMetaType(i).destroy(args[static_cast<size_t>(i) + 1]);
}

class ModelParts : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    SvClock::ScopedFakeClock clock;
};

TEST_F(ModelParts, EveryPartSignalReachesTheModelOnceUnderItsName)
{
    Model& m = model();
    const QMetaObject* face = m.metaObject();
    int checked = 0;
    for (const SPart& part : parts())
    {
        const QMetaObject* meta = part.object->metaObject();
        int local = 0;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const std::string signature = method.methodSignature().toStdString();
            EXPECT_GE(face->indexOfSignal(method.methodSignature().constData()), 0)
                << part.name << ": " << signature << " is not on the model";
            SignalRecorder recorder(&m);
            emitSignal(part.object, method, local++);
            EXPECT_EQ(recorder.names, std::vector<std::string>{method.name().toStdString()})
                << part.name << ": " << signature;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST_F(ModelParts, EveryModelSignalButTheEndOfAFixComesFromAPart)
{
    std::set<std::string> fromParts;
    for (const SPart& part : parts())
    {
        const QMetaObject* meta = part.object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                fromParts.insert(meta->method(i).methodSignature().toStdString());
    }
    const QMetaObject* face = model().metaObject();
    for (int i = face->methodOffset(); i < face->methodCount(); ++i)
    {
        const QMetaMethod method = face->method(i);
        if (method.methodType() != QMetaMethod::Signal || method.name() == "positionHandled")
            continue;
        EXPECT_TRUE(fromParts.count(method.methodSignature().toStdString()) == 1)
            << method.methodSignature().constData() << " has no part behind it";
    }
}

// A reader of a part and a reader of the model see the same news in the same order on the road
// of a fix and when a setting changes the boom.
TEST_F(ModelParts, PartReadersSeeTheModelsNewsInTheSameOrder)
{
    Model& m = model();
    std::vector<std::string> fromParts;
    std::vector<std::unique_ptr<SignalRecorder>> recorders;
    for (const SPart& part : parts())
        recorders.push_back(std::make_unique<SignalRecorder>(part.object, &fromParts));
    SignalRecorder face(&m);

    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    ModelTest::vSetBoom({3.0, 3.0, 3.0});
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    m.coveragePart().clearAppliedData();

    EXPECT_EQ(face.count("positionHandled"), 20);
    EXPECT_GT(fromParts.size(), 20U);
    EXPECT_EQ(fromParts, face.names);
}

} // namespace

}  // namespace FieldApplicationModelPartsTestFile
