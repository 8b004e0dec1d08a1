// A fixed-size ring of integer samples with the running minimum and maximum since the last clear,
// the mean and the most frequent value of the samples still held.
#pragma once

#include <vector>

class CSeries
{
public:
    explicit CSeries(int iDataSize);

    void vClear();
    void vAdd(int iValue);

    // Each returns 1 when the ring is empty, else 0 and the value(s).
    int iGetMinMax(int& iMin, int& iMax) const;
    // Sum over count, truncated towards zero.
    int iGetAverage(int& iValue) const;
    // The most frequent held value; on a tie the one that first appeared latest.
    int iGetMode(int& iValue) const;

private:
    int iDataSize;
    std::vector<int> aiData;
    int iCount = 0;
    int iNext = 0;
    int iMaximum = 0;
    int iMinimum = 0;
};
