// Seeded noise for the recordings. The Gaussian draws are made here from the raw 64-bit engine, whose
// sequence the standard fixes, so the same seed gives the same files with any standard library.
#pragma once

#include <cstdint>
#include <random>

namespace DriveGen
{
class CNoiseSource
{
public:
    explicit CNoiseSource(std::uint64_t uSeed) : m_engine(uSeed) {}

    double dUniform();                    // [0, 1)
    double dGaussian();                   // mean 0, deviation 1
    int iUniformInt(int iLow, int iHigh); // iLow..iHigh inclusive

private:
    std::mt19937_64 m_engine;
    bool m_bHaveSpare = false;
    double m_dSpare = 0.0;
};

// First-order Gauss-Markov error: slowly wandering, with a fixed deviation and correlation time,
// as a differential receiver's position error behaves.
class CGaussMarkov
{
public:
    CGaussMarkov(double dSigma, double dTauSeconds, double dStepSeconds);

    double dNext(CNoiseSource& rNoise);
    double dValue() const { return m_dValue; }

private:
    double m_dPhi;
    double m_dDrive;
    double m_dValue = 0.0;
};
} // namespace DriveGen
