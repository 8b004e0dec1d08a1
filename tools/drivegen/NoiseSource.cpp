/*
 * Turns raw 64-bit engine output into uniform, Gaussian and integer draws, and feeds the Gaussian
 * ones into a first-order recursion whose error decays and is refilled at every step.
 */
#include "NoiseSource.h"

#include <cmath>
#include <numbers>

namespace DriveGen
{
double CNoiseSource::dUniform()
{
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53, still below 1.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

double CNoiseSource::dGaussian()
{
    // Each pair of uniforms yields two Gaussians; the second waits here, so every other call
    // leaves the engine untouched.
    if (m_bHaveSpare)
    {
        m_bHaveSpare = false;
        return m_dSpare;
    }
    // Box-Muller; 1 - u keeps the logarithm away from zero.
    const double u1 = 1.0 - dUniform();
    const double u2 = dUniform();
    const double r = std::sqrt(-2.0 * std::log(u1));
    const double a = 2.0 * std::numbers::pi * u2;
    m_dSpare = r * std::sin(a);
    m_bHaveSpare = true;
    return r * std::cos(a);
}

int CNoiseSource::iUniformInt(int iLow, int iHigh)
{
    const auto uSpan = static_cast<std::uint64_t>(iHigh - iLow + 1);
    return iLow + static_cast<int>(m_engine() % uSpan);
}

// m_dDrive reads m_dPhi, so m_dPhi must stay declared first. The factor sqrt(1 - phi^2) replaces
// the variance lost to decay, which holds the long-run deviation at dSigma.
CGaussMarkov::CGaussMarkov(double dSigma, double dTauSeconds, double dStepSeconds)
    : m_dPhi(std::exp(-dStepSeconds / dTauSeconds)), m_dDrive(dSigma * std::sqrt(1.0 - m_dPhi * m_dPhi))
{
}

double CGaussMarkov::dNext(CNoiseSource& rNoise)
{
    m_dValue = m_dPhi * m_dValue + m_dDrive * rNoise.dGaussian();
    return m_dValue;
}
} // namespace DriveGen
