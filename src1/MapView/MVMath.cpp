/*
 * Implements the shared vector and matrix helpers once as templates in the unnamed namespace; the
 * public float and double overloads only forward to them. Projection multiplies a point by a
 * column-major matrix and divides by a clamped w. The wide-line functions turn a list of points
 * into strip vertices inside the caller's own buffer. The printers accept null for both prefix and
 * value and use MakeIndent to line up continuation lines.
 */
#include "MapView/MVMath.h"

#include <cstdio>
#include <cstring>

namespace MapView
{
namespace
{
template <typename T> void minMax4(T a, T b, T c, T d, T& lo, T& hi)
{
    // Starting both at a keeps lo <= hi throughout, so a value below lo can't also be above hi and
    // the else is enough. For 3, 1, 4, 2 the result is 1 and 4. A NaN in b, c or d fails both
    // comparisons and is ignored, while one in a stays.
    lo = hi = a;
    for (T v : {b, c, d})
    {
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    }
}

template <typename T> bool projectXY(const T p[2], const T m[16], T out[2], T minW)
{
    // Elements 3, 7 and 15 belong to the bottom row of the column-major matrix; element 11 is left
    // out because z is 0.
    T w = p[0] * m[3] + p[1] * m[7] + m[15];
    if (w < minW)
        w = minW;
    // With a positive minW the clamp has already ruled this out; w can be 0 here only when minW is
    // 0 or negative.
    if (w == 0)
    {
        out[0] = out[1] = 0;
        return false;
    }
    // out must not overlap p, since p[0] is read again after out[0] is written. With w = -2 and
    // minW = 0.1 the division is by 0.1, so a numerator of 3 gives 30.
    out[0] = (p[0] * m[0] + p[1] * m[4] + m[12]) / w;
    out[1] = (p[0] * m[1] + p[1] * m[5] + m[13]) / w;
    return true;
}

template <typename T> bool projectXYZ(const T p[3], const T m[16], T out[3], T minW)
{
    T w = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
    if (w < minW)
        w = minW;
    if (w == 0)
    {
        out[0] = out[1] = out[2] = 0;
        return false;
    }
    for (int r = 0; r < 3; ++r)
        out[r] = (p[0] * m[r] + p[1] * m[4 + r] + p[2] * m[8 + r] + m[12 + r]) / w;
    return true;
}

const char* pre(const char* prefix)
{
    return prefix ? prefix : "";
}

template <typename T> void printVec(const char* prefix, const T* v)
{
    if (!v)
        std::printf("%s{0, 0, 0}\n", pre(prefix));
    else
        std::printf("%s{%f, %f, %f}\n", pre(prefix), static_cast<double>(v->x), static_cast<double>(v->y),
                    static_cast<double>(v->z));
}

template <typename T> void printMatrix(const char* prefix, const T* m)
{
    if (!m)
    {
        std::printf("%sIdentity\n", pre(prefix));
        return;
    }
    // A prefix of six characters gives six spaces, and the extra space in the row's opening puts
    // later rows under the first one's inner bracket. Each printed row is a matrix column, so the
    // translation is in the last row.
    const std::string indent = MakeIndent(prefix);
    for (int c = 0; c < 4; ++c)
    {
        const char* lead = c == 0 ? pre(prefix) : indent.c_str();
        std::printf("%s%s%f, %f, %f, %f]%s\n", lead, c == 0 ? "[[" : " [", static_cast<double>(m->m[4 * c]),
                    static_cast<double>(m->m[4 * c + 1]), static_cast<double>(m->m[4 * c + 2]),
                    static_cast<double>(m->m[4 * c + 3]), c == 3 ? "]" : ",");
    }
}

// Without a prefix the placeholders end the line; with one they do not.
template <typename T> void printArray(const char* prefix, const T* values, int n)
{
    if (!values)
    {
        std::printf(prefix ? "%snull" : "%snull\n", pre(prefix));
        return;
    }
    if (n <= 0)
    {
        std::printf(prefix ? "%sempty" : "%sempty\n", pre(prefix));
        return;
    }
    const std::string indent = MakeIndent(prefix);
    std::printf("%s{%f", pre(prefix), static_cast<double>(values[0]));
    for (int i = 1; i < n; ++i)
    {
        // Starts a new line before values 4, 8 and so on, giving four to a line; the space after
        // the indent stands under the opening brace.
        if (i % 4 == 0)
            std::printf(",\n%s %f", indent.c_str(), static_cast<double>(values[i]));
        else
            std::printf(", %f", static_cast<double>(values[i]));
    }
    std::printf("}\n");
}
} // namespace

void MinMax4(float a, float b, float c, float d, float& minimum, float& maximum)
{
    minMax4(a, b, c, d, minimum, maximum);
}
void MinMax4(double a, double b, double c, double d, double& minimum, double& maximum)
{
    minMax4(a, b, c, d, minimum, maximum);
}

bool ProjectXY(const float p[2], const float m[16], float out[2], float minW)
{
    return projectXY(p, m, out, minW);
}
bool ProjectXYZ(const float p[3], const float m[16], float out[3], float minW)
{
    return projectXYZ(p, m, out, minW);
}
bool ProjectXY(const double p[2], const double m[16], double out[2], double minW)
{
    return projectXY(p, m, out, minW);
}
bool ProjectXYZ(const double p[3], const double m[16], double out[3], double minW)
{
    return projectXYZ(p, m, out, minW);
}

void OffsetWideLineVertex(float ox, float oy, const float prev[2], const float cur[2], const float next[2],
                          float out[4])
{
    // The direction is taken from neighbour to neighbour, so a middle point uses the overall
    // direction of its two segments. If both neighbours coincide, dx and dy are 0, neither test
    // below holds and both offsets stay in force.
    float dx = next[0] - prev[0];
    float dy = next[1] - prev[1];
    if (dx < 0)
    {
        dx = -dx;
        ox = -ox;
    }
    if (dy < 0)
    {
        dy = -dy;
        oy = -oy;
    }
    // Displace only across the axis the line mostly runs along.
    if (2 * dx > dy)
        ox = 0;
    else if (dy > 0.5f * dx)
        oy = 0;
    // The inputs have all been read before out is written, so out may share memory with cur.
    const float x = cur[0];
    const float y = cur[1];
    out[0] = x - ox;
    out[1] = y + oy;
    out[2] = x + ox;
    out[3] = y - oy;
}

// Needs room for 4 * n floats and leaves 2 * n vertices there. With ox = oy = 1, the points (0, 0)
// and (10, 0) become (0, 1), (0, -1), (10, 1), (10, -1).
void BuildWideLineVertices(float ox, float oy, int n, float* buffer)
{
    // Each point is overwritten in place, so the previous point's coordinates are kept aside.
    float prev[2] = {buffer[0], buffer[1]};
    for (int i = 0; i < n; ++i)
    {
        float* p = buffer + 4 * i;
        const float cur[2] = {p[0], p[1]};
        // The next point is still unchanged in its slot, as the loop runs forwards. The last point
        // stands in for its missing successor, just as the first does for its predecessor, so the
        // ends follow their only segment.
        const float next[2] = {i + 1 < n ? p[4] : cur[0], i + 1 < n ? p[5] : cur[1]};
        OffsetWideLineVertex(ox, oy, prev, cur, next, p);
        prev[0] = cur[0];
        prev[1] = cur[1];
    }
}

std::string MakeIndent(const char* prefix)
{
    return std::string(prefix ? std::strlen(prefix) : 0, ' ');
}

void Print(const MVVec3f* v)
{
    printVec<MVVec3f>(nullptr, v);
}
void Print(const char* prefix, const MVVec3f* v)
{
    printVec(prefix, v);
}
void Print(const MVVec3d* v)
{
    printVec<MVVec3d>(nullptr, v);
}
void Print(const char* prefix, const MVVec3d* v)
{
    printVec(prefix, v);
}
void Print(const MVMatrix4f* m)
{
    printMatrix<MVMatrix4f>(nullptr, m);
}
void Print(const char* prefix, const MVMatrix4f* m)
{
    printMatrix(prefix, m);
}
void Print(const MVMatrix4d* m)
{
    printMatrix<MVMatrix4d>(nullptr, m);
}
void Print(const char* prefix, const MVMatrix4d* m)
{
    printMatrix(prefix, m);
}
void Print(const float* values, int n)
{
    printArray<float>(nullptr, values, n);
}
void Print(const char* prefix, const float* values, int n)
{
    printArray(prefix, values, n);
}
void Print(const double* values, int n)
{
    printArray<double>(nullptr, values, n);
}
void Print(const char* prefix, const double* values, int n)
{
    printArray(prefix, values, n);
}
} // namespace MapView
