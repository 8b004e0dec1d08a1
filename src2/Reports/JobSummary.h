// One job as both reports show it: names, areas, times and position from its Job.info, the field
// boundary's areas from its boundary files. The record's times are UTC clock values.
#pragma once

#include <QDateTime>
#include <QString>

class SavedJob;

struct JobSummary
{
    // Without a record (a folder without Job.info) only the boundary is filled in.
    explicit JobSummary(const SavedJob& job);
    ~JobSummary();

    double appliedArea = 0.0; // m²
    double sprayWidth = 0.0;  // m
    bool haveTimes = false;
    QDateTime startTime;
    QDateTime stopTime;
    unsigned int appliedSeconds = 0;
    unsigned int activeSeconds = 0;
    bool havePosition = false;
    double latitude = 0.0;
    double longitude = 0.0;
    QString clientName;
    QString farmName;
    QString fieldName;
    QString jobName;
    bool haveBoundary = false;
    double boundedArea = 0.0;       // m², net
    double outerBoundaryArea = 0.0; // m²
    double innerBoundaryArea = 0.0; // m², holes as a positive number
};
