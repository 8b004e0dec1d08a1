// The way the vehicle faces and the way it travels, measured over distance travelled rather than
// over a count of fixes. A receiver's noise of a centimetre or two swings a heading taken over a
// walking pace's few decimetres by degrees; over two metres it swings it by less than one. Backing
// up does not turn the vehicle round: travel that goes back against the way it faces by more than
// the noise could carry it is a reversal, and the heading stays the way the vehicle faces.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cmath>
#include <deque>

class TravelHeading
{
public:
    // Metres of travel the heading is measured over once that much is behind the vehicle.
    static constexpr double kBase = 2.0;
    // Metres of travel after a start or a reversal from which a shorter chord gives the heading.
    static constexpr double kMinChord = 0.5;
    // Metres back against the way of travel that make a reversal: a few times the receiver's noise.
    static constexpr double kReverseDistance = 0.3;
    // The least fix-to-fix noise a receiver has, metres: a track that fits a curve more closely
    // than this is no surer of it.
    static constexpr double kLeastNoise = 0.01;

    // A new position; reverseInput is the machine's own reverse signal, which decides the way of
    // travel while it is set.
    void update(const xy& position, bool reverseInput);
    void reset();

    // Radians, the direction of the line that fits the positions best, either way along it.
    template <class Iterator>
    static double fittedAxis(Iterator first, Iterator last);

    // The way the vehicle faces is known.
    bool known() const { return m_known; }
    // The way it faces is known and so is the path's turn, both measured since the last start or
    // jump: what the heading was a few metres back follows from them.
    bool settled() const { return m_known && m_settled; }
    // Radians counter-clockwise from east, the way the vehicle faces.
    double heading() const { return m_heading; }
    // +1 while the vehicle travels the way it faces, -1 while it backs up.
    int sense() const { return m_sense; }
    // The path's turn, radians per metre travelled (counter-clockwise positive, along the way of
    // travel); 0 until a few metres of it are known.
    double turnPerMetre() const { return m_turn; }
    // The curve the path follows at the vehicle, radians per metre travelled the same way; 0 on
    // what is a straight within the receiver's noise.
    double curvature() const { return m_curvature; }
    // The way the vehicle faces at the newest position and the path's curve there, for what is
    // placed where the vehicle was. heading() and curvature() lean on the turn of the last few
    // metres, so they run on past a turn's end and lag its start; these are held within what the
    // receiver's noise allows of a parabola fitted to the last metres of track, and so carry a
    // little more of that noise. Through a reversal or a jump the heading is the one last measured,
    // at the turning point, as heading() is; the curve is unknown until measured again.
    double headingAtFix() const { return m_headingAtFix; }
    double curvatureAtFix() const { return m_measured ? m_curvatureAtFix : m_curvature; }

private:
    void restartTrack(const xy& from, const xy& to);
    // Radians, the direction of the line fitted to the track, the way the chord runs.
    double fittedDirection(const xy& chord) const;

    bool m_known = false;
    bool m_settled = false;
    // The heading was measured at the last fix, with no restart of the track since.
    bool m_measured = false;
    bool m_inputReverse = false;
    int m_sense = 1;
    double m_heading = 0.0;
    double m_turn = 0.0;
    double m_curvature = 0.0;
    double m_headingAtFix = 0.0;
    double m_curvatureAtFix = 0.0;
    // Positions since the last start or reversal, each a step apart, oldest first.
    std::deque<xy> m_track;
    // The furthest point along the way of travel since the last reversal.
    xy m_extreme;
    // Metres travelled since the last start or reversal.
    double m_travelled = 0.0;
    xy m_last;
    xy m_lastBeforeThis;
    struct Chord
    {
        // Metres travelled at the fix and at the chord's middle.
        double travelled;
        double middle;
        // The chord's travel heading: the path's own at its middle.
        double direction;
    };
    // Chords of recent fixes, oldest first.
    std::deque<Chord> m_chords;
};

template <class Iterator>
double TravelHeading::fittedAxis(Iterator first, Iterator last)
{
    xy mean;
    double count = 0.0;
    for (Iterator it = first; it != last; ++it, count += 1.0)
        mean = mean + *it;
    mean = mean * (1.0 / count);
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (Iterator it = first; it != last; ++it)
    {
        const xy d = *it - mean;
        sxx += d.x * d.x;
        syy += d.y * d.y;
        sxy += d.x * d.y;
    }
    return 0.5 * std::atan2(2.0 * sxy, sxx - syy);
}
