// Plain value types of the map camera and drawing data, in a float form (everything handed to GL)
// and a double form, with the few helpers every camera and layer shares.
#pragma once

#include <string>

namespace MapView
{
struct MVVec3f
{
    float x = 0, y = 0, z = 0;
    MVVec3f() = default;
    MVVec3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

struct MVVec3d
{
    double x = 0, y = 0, z = 0;
    MVVec3d() = default;
    MVVec3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};

struct MVBox2f
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    MVBox2f() = default;
    MVBox2f(float x0, float y0, float x1, float y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}
};

struct MVBox2d
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    MVBox2d() = default;
    MVBox2d(double x0, double y0, double x1, double y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}
};

// Corners 0 to 3, x and y each.
struct MVQuad2f
{
    float p[4][2] = {};
    MVQuad2f() = default;
    MVQuad2f(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
        : p{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}
    {
    }
};

struct MVQuad2d
{
    double p[4][2] = {};
    MVQuad2d() = default;
    MVQuad2d(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
        : p{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}
    {
    }
};

// Column-major, as GL takes it: element 4*c + r is column c, row r.
struct MVMatrix4f
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MVMatrix4f() = default;
    MVMatrix4f(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
               float a10, float a11, float a12, float a13, float a14, float a15)
        : m{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15}
    {
    }
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

struct MVMatrix4d
{
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MVMatrix4d() = default;
    MVMatrix4d(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
               double a9, double a10, double a11, double a12, double a13, double a14, double a15)
        : m{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15}
    {
    }
    double& operator[](int i) { return m[i]; }
    double operator[](int i) const { return m[i]; }
};

void MinMax4(float a, float b, float c, float d, float& minimum, float& maximum);
void MinMax4(double a, double b, double c, double d, double& minimum, double& maximum);

// The point (at z = 0 for the XY form) through m; w is raised to minW so points behind or very
// near the camera are neither flipped nor blown up. False, with a zero result, when w is 0.
bool ProjectXY(const float p[2], const float m[16], float out[2], float minW);
bool ProjectXYZ(const float p[3], const float m[16], float out[3], float minW);
bool ProjectXY(const double p[2], const double m[16], double out[2], double minW);
bool ProjectXYZ(const double p[3], const double m[16], double out[3], double minW);

// Wide lines drawn as a triangle strip: buffer holds n points of four floats each, of which the
// caller filled x and y; every point becomes two strip vertices in place. n must be at least 2.
void OffsetWideLineVertex(float ox, float oy, const float prev[2], const float cur[2], const float next[2],
                          float out[4]);
void BuildWideLineVertices(float ox, float oy, int n, float* buffer);

// Debug printers to standard output; a prefix also sets the indent of continuation lines.
std::string MakeIndent(const char* prefix);
void Print(const MVVec3f* v);
void Print(const char* prefix, const MVVec3f* v);
void Print(const MVVec3d* v);
void Print(const char* prefix, const MVVec3d* v);
void Print(const MVMatrix4f* m);
void Print(const char* prefix, const MVMatrix4f* m);
void Print(const MVMatrix4d* m);
void Print(const char* prefix, const MVMatrix4d* m);
void Print(const float* values, int n);
void Print(const char* prefix, const float* values, int n);
void Print(const double* values, int n);
void Print(const char* prefix, const double* values, int n);
} // namespace MapView
