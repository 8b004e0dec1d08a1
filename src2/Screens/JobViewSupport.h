// What both job pages ask of the current job before they let it start.
#pragma once

namespace JobViewSupport
{
// The job has a place on the map: a point of interest, or applied data in its folder.
bool currentJobHasPositionData();
// A job with a place may start only when the vehicle is within reach of it; one without any
// may always start.
bool currentJobStartable();
// The internal job holds something the operator made: an applied area or time in its record, or
// in its folder coverage (a job cut short before its record was saved), a boundary or guidelines.
bool internalJobHoldsOperatorWork(int id);
} // namespace JobViewSupport
