// The field application model set up for the synthetic job of FieldJob.h: its boom, automatic
// sections and the AB line along the passes. Shared by the programs that spray that job.
#pragma once

#include "FieldJob.h"

#include "Guidance/CGuidance.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"

namespace FieldJob
{
// With delays, the sections switch on 0.6 s and off 0.4 s after the decision, as a boom does.
inline void vSetUpModel(const Job& job, bool delays)
{
    using FieldApplicationModel::Model;
    Model& m = FieldApplicationModel::model();
    {
        Model::DeferUpdatePva guard;
        for (unsigned i = 0; i < kSections; ++i)
            m.boomPart().setSectionWidth(static_cast<int>(i), kSectionWidth);
        m.boomPart().setBoomSections(static_cast<int>(kSections));
        if (delays)
        {
            m.boomPart().setDelayOnTime(0.6);
            m.boomPart().setDelayOffTime(0.4);
        }
    }
    m.boomPart().setGuidanceWidth(kBoom);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    m.guidancePart().engine().vMoveGuideline(utm(job.passA.x, job.passA.y), utm(job.passB.x, job.passB.y));
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
}
} // namespace FieldJob
