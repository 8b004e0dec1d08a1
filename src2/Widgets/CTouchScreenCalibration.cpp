/*
 * Collects five taps on crosses, fits a linear map from the touch device to the screen and saves
 * it as one line of numbers. The dialog pairs each tap with its cross; an IPointerCalibration
 * turns taps back into raw positions and stores the result. The functions in
 * PointerCalibrationFile do the arithmetic and the file access. exec must clear the calibration
 * before the first tap, since only then does rawPosition undo the one in use.
 */
#include "Widgets/CTouchScreenCalibration.h"

#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Tools/Diagnostics.h"
#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Shown, pushed back and queued seconds of the message that the calibration was not kept.
constexpr float kNotSavedTimes[3] = {9.0F, 3.0F, 21.0F};

// The calibration used unless another is set. Clearing changes neither the file nor the pointer;
// it only makes rawPosition undo the applied map from then on.
class CFileCalibration : public CTouchScreenCalibration::IPointerCalibration
{
public:
    void clearCalibration() override
    {
        vLoadApplied();
        m_bCleared = true;
    }
    bool calibrate(const CTouchScreenCalibration::CalibrationData& data) override
    {
        // Has to come before the write below, or the new file could later be taken for the one the
        // pointer is using.
        vLoadApplied();
        const QSize size = QGuiApplication::primaryScreen()->size();
        const auto linear = PointerCalibrationFile::fit(data, size.width(), size.height());
        if (!linear)
        {
            Diagnostics::vInitStreams();
            Diagnostics::console() << Diagnostics::ERR << "touch calibration: the touched points do not span the screen"
                                   << std::endl;
            return false;
        }
        // The pointer keeps the file it opened with; the new one counts from its next start.
        return PointerCalibrationFile::write(*linear, PointerCalibrationFile::path());
    }
    // Where the pointer applies the file, taps arrive already mapped, and fitting those would give
    // a correction of the old map instead of a full one. With no applied map, or one that cannot
    // be inverted, the position passes unchanged.
    QPointF rawPosition(QPointF delivered) const override
    {
        if (!m_bCleared || !m_applied)
            return delivered;
        return m_applied->unmap(delivered).value_or(delivered);
    }

private:
    // The file as the pointer read it: before this program first writes it.
    void vLoadApplied()
    {
        if (m_bLoaded)
            return;
        // Set even when nothing could be read, so the file is looked at once only.
        m_bLoaded = true;
        if (PointerCalibrationFile::appliedByPointer())
            m_applied = PointerCalibrationFile::read(PointerCalibrationFile::path());
    }

    bool m_bLoaded = false;
    bool m_bCleared = false;
    std::optional<PointerCalibrationFile::Linear> m_applied;
};

CFileCalibration s_fileCalibration;
// Never null, so the dialog uses it without a check: a null passed to setPointerCalibration brings
// back the file calibration.
CTouchScreenCalibration::IPointerCalibration* s_calibration = &s_fileCalibration;

// The screen size stands for the device size: the desktop stack hands out unrotated coordinates.
QSize deviceSize()
{
    return QGuiApplication::primaryScreen()->size();
}
} // namespace

CTouchScreenCalibration::CTouchScreenCalibration() : QDialog(nullptr)
{
    const QSize size = deviceSize();
    setGeometry(0, 0, size.width(), size.height());
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    setModal(true);
    const int dw = size.width();
    const int dh = size.height();
    // The outer crosses stand a tenth of the screen in from the edges: on 800 x 480 the top left
    // one is at (80, 48), the bottom right one at (720, 432) and the center at (400, 240).
    const int dx = dw / 10;
    const int dy = dh / 10;
    m_data.screenPoints[TopLeft] = QPoint(dx, dy);
    m_data.screenPoints[BottomLeft] = QPoint(dx, dh - dy);
    m_data.screenPoints[BottomRight] = QPoint(dw - dx, dh - dy);
    m_data.screenPoints[TopRight] = QPoint(dw - dx, dy);
    m_data.screenPoints[Center] = QPoint(dw / 2, dh / 2);
}

CTouchScreenCalibration::~CTouchScreenCalibration() = default;

// Only the pointer is kept, so the object must live until it is replaced.
void CTouchScreenCalibration::setPointerCalibration(IPointerCalibration* calibration)
{
    s_calibration = calibration ? calibration : &s_fileCalibration;
}

int CTouchScreenCalibration::exec()
{
    s_calibration->clearCalibration();
    // With the mouse grabbed, every release comes to this dialog; the grab is given back as soon
    // as the dialog ends.
    grabMouse();
    activateWindow();
    const int result = QDialog::exec();
    releaseMouse();
    return result;
}

// Needs all five taps, so it is reached from the last release. The dialog is accepted whether or
// not the calibration was stored, so the result of exec does not tell the two apart.
void CTouchScreenCalibration::accept()
{
    SV_ASSERT(m_iPressCount == 5);
    for (const QPoint& p : m_data.devPoints)
        std::printf("%d %d\n", p.x(), p.y());
    std::fflush(stdout);
    // The operator's five taps are lost when the calibration cannot be kept: say so on the
    // screen, where the console already has its messages, not only in the log.
    if (!s_calibration->calibrate(m_data) && COverlayManager::bIsInitialized())
        CPopupMessage::pclShowError(tr("The touch screen calibration could not be saved."), kNotSavedTimes[0],
                                    kNotSavedTimes[1], kNotSavedTimes[2], COverlayManager::PRIORITY_AT_ONCE);
    QDialog::accept();
}

void CTouchScreenCalibration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // After the last tap there is no cross left to draw, and the count would index past the
    // points.
    if (m_iPressCount > LastLocation)
        return;
    const QPoint p = m_data.screenPoints[m_iPressCount];
    // Both corners belong to a QRect, so each bar is 13 pixels long and 3 wide.
    painter.fillRect(QRect(QPoint(p.x() - 6, p.y() - 1), QPoint(p.x() + 6, p.y() + 1)), Qt::black);
    painter.fillRect(QRect(QPoint(p.x() - 1, p.y() - 6), QPoint(p.x() + 1, p.y() + 6)), Qt::black);
}

void CTouchScreenCalibration::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_iPressCount > LastLocation)
        return;
    // The count is also the index of the cross on show, which puts each tap beside its screen
    // point for the fit.
    m_data.devPoints[m_iPressCount] = s_calibration->rawPosition(event->position()).toPoint();
    ++m_iPressCount;
    if (m_iPressCount == 5)
        accept();
    else
        update();
}

namespace PointerCalibrationFile
{
// The coefficients are whole numbers that carry the common factor k[6]; dividing by it last gives
// back the fractions.
QPointF Linear::map(QPointF raw) const
{
    const auto& k = coefficients;
    const double s = static_cast<double>(k[6]);
    return QPointF((k[0] * raw.x() + k[1] * raw.y() + k[2]) / s, (k[3] * raw.x() + k[4] * raw.y() + k[5]) / s);
}

// Solves the two equations of map for the raw point. With k = {2, 0, 10, 0, 4, 20, 2}, raw (5, 5)
// maps to (10, 20); back again, u = 10, v = 20 and det = 8 give (5, 5).
std::optional<QPointF> Linear::unmap(QPointF screen) const
{
    const auto& k = coefficients;
    // The casts make the products floating point, so large coefficients cannot overflow an
    // integer.
    const double det = static_cast<double>(k[0]) * k[4] - static_cast<double>(k[1]) * k[3];
    // Such a map puts many raw points on one screen point, so there is no single answer.
    if (det == 0.0)
        return std::nullopt;
    const double u = screen.x() * k[6] - k[2];
    const double v = screen.y() * k[6] - k[5];
    return QPointF((u * k[4] - v * k[1]) / det, (v * k[0] - u * k[3]) / det);
}

namespace
{
// The touch library's generic input plugin ("-plugin tslib" on the command line or
// QT_QPA_GENERIC_PLUGINS) as Qt names its file.
constexpr const char* kTouchPluginFile = "libqtslibplugin";

// Called for each loaded library; a result other than 0 ends the walk. Only the start of the file
// name is compared, so the folder and the ending do not matter.
int iFindTouchPlugin(dl_phdr_info* info, size_t, void* found)
{
    const char* path = info->dlpi_name;
    if (path == nullptr || *path == '\0')
        return 0;
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    if (std::strncmp(base, kTouchPluginFile, std::strlen(kTouchPluginFile)) != 0)
        return 0;
    *static_cast<bool*>(found) = true;
    return 1;
}
} // namespace

bool touchPluginLoaded()
{
    bool found = false;
    dl_iterate_phdr(iFindTouchPlugin, &found);
    return found;
}

bool appliedByPointer()
{
    // What was asked for counts only where it took effect: a plugin named on the command line is
    // gone from the arguments by now, one named in the environment may not be installed, and a
    // platform's switch means nothing to another platform.
    if (touchPluginLoaded())
        return true;
    const QString platform = QGuiApplication::platformName();
    // A variable that is unset, not a number or 0 counts as off.
    const auto on = [](const char* name) { return qEnvironmentVariableIntValue(name) != 0; };
    return (platform == QLatin1String("linuxfb") && on("QT_QPA_FB_TSLIB")) ||
           (platform == QLatin1String("eglfs") && on("QT_QPA_EGLFS_TSLIB"));
}

// Reading and writing both use this path. A variable that is set but empty is treated like an
// unset one.
QString path()
{
    const char* env = std::getenv("TSLIB_CALIBFILE");
    if (env && *env)
        return QString::fromLocal8Bit(env);
    return QString::fromStdString(HostPaths::device("/etc/pointercal"));
}

// A least-squares fit: five taps give ten equations for six unknowns, so small errors of single
// taps are evened out. Returns nothing when the taps lie on one line or on one spot.
std::optional<Linear> fit(const CTouchScreenCalibration::CalibrationData& data, int xres, int yres)
{
    // Normal equations of screen = A * (x, y, 1), solved for each screen axis.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, n = 0;
    double bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
    for (size_t i = 0; i < data.devPoints.size(); ++i)
    {
        const double x = data.devPoints[i].x(), y = data.devPoints[i].y();
        const double u = data.screenPoints[i].x(), v = data.screenPoints[i].y();
        sxx += x * x, sxy += x * y, syy += y * y, sx += x, sy += y, n += 1;
        bx[0] += x * u, bx[1] += y * u, bx[2] += u;
        by[0] += x * v, by[1] += y * v, by[2] += v;
    }
    // Built from the device points alone, so both screen axes share this matrix and its
    // determinant.
    const double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, n}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-9)
        return std::nullopt;
    // Cramer's rule: unknown c is the determinant with column c replaced by b, divided by the
    // common determinant. The check above keeps that division from being one by zero.
    auto solve = [&](const double b[3], double out[3])
    {
        for (int c = 0; c < 3; ++c)
        {
            double a[3][3];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    a[r][k] = k == c ? b[r] : m[r][k];
            out[c] = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                      a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                      a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) /
                     det;
        }
    };
    double ax[3], ay[3];
    solve(bx, ax);
    solve(by, ay);
    Linear linear;
    // Keeps the fractions in whole numbers: a factor of 1.5 is stored as 98304, and the scale
    // itself goes along as the seventh number.
    const double scale = 65536.0;
    linear.coefficients = {std::llround(ax[0] * scale), std::llround(ax[1] * scale), std::llround(ax[2] * scale),
                           std::llround(ay[0] * scale), std::llround(ay[1] * scale), std::llround(ay[2] * scale),
                           static_cast<long long>(scale)};
    linear.xres = xres;
    linear.yres = yres;
    return linear;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failure leaves
// the earlier calibration as it was.
bool write(const Linear& linear, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
    {
        Diagnostics::vInitStreams();
        Diagnostics::console() << Diagnostics::ERR << "touch calibration: cannot write " << fileName.toStdString()
                               << std::endl;
        return false;
    }
    // Seven coefficients, then width and height: an unchanged 800 x 480 screen gives "65536 0 0 0
    // 65536 0 65536 800 480".
    QByteArray line;
    for (long long k : linear.coefficients)
        line += QByteArray::number(k) + ' ';
    line += QByteArray::number(linear.xres) + ' ' + QByteArray::number(linear.yres) + '\n';
    // A short write skips the commit, and the temporary file is then dropped.
    if (file.write(line) != line.size() || !file.commit())
    {
        Diagnostics::vInitStreams();
        Diagnostics::console() << Diagnostics::ERR << "touch calibration: cannot write " << fileName.toStdString()
                               << std::endl;
        return false;
    }
    // Syncing the folder makes the renaming itself last through a loss of power. It is an extra
    // step: if the folder cannot be opened, the write still counts as done.
    const int folder = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(), O_RDONLY);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// Takes lines with or without the screen size, so 7 or 9 numbers; any other count or a field that
// is not a number gives nothing.
std::optional<Linear> read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // simplified removes the line end and joins runs of spaces, so split yields no empty fields
    // between numbers. An empty file gives one empty field and fails the count.
    const QList<QByteArray> fields = file.readLine(256).simplified().split(' ');
    if (fields.size() != 7 && fields.size() != 9)
        return std::nullopt;
    Linear linear;
    for (int i = 0; i < fields.size(); ++i)
    {
        bool ok = false;
        const long long v = fields[i].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (i < 7)
            linear.coefficients[i] = v;
        else
            (i == 7 ? linear.xres : linear.yres) = static_cast<int>(v);
    }
    // This is the divisor in map, so a line with a zero here cannot be used.
    if (linear.coefficients[6] == 0)
        return std::nullopt;
    return linear;
}
} // namespace PointerCalibrationFile
