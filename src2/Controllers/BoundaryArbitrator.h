// The boundary buttons' referee: which button is shown and enabled, what each does to the model,
// the operator's keep-or-delete answer for each boundary added, and the file rewrite after it.
#pragma once

#include <QObject>
#include <QString>

namespace QMBoundaryArbitrator
{

class BoundaryArbitrator : public QObject
{
    Q_OBJECT

public:
    BoundaryArbitrator();
    ~BoundaryArbitrator() override;

    // The job manager whose aboutToStopJob() cancels a marking. Not owned; may be null.
    void setJobManager(QObject* jobManager);

    // "Area bounded = 12.50 ha" and the like: the value in m², the units by the metric setting.
    static QString strAreaBounded(double squareMetres, bool metric);

public slots:
    // The button panel's rules and actions.
    bool showMarkExtBoundary();
    bool disableMarkExtBoundary();
    bool showCancelExtBoundary();
    bool disableCancelExtBoundary();
    bool showFinishExtBoundary();
    bool disableFinishExtBoundary();
    bool showDeleteBoundaries();
    bool disableDeleteBoundaries();
    bool showMarkIntBoundary();
    bool disableMarkIntBoundary();
    bool showCancelIntBoundary();
    bool disableCancelIntBoundary();
    bool showFinishIntBoundary();
    bool disableFinishIntBoundary();

    void startExtBoundary();
    void cancelMarkExtBoundary();
    void finishExtBoundary();
    void deleteBoundaries();
    void startIntBoundary();
    void cancelMarkIntBoundary();
    void finishIntBoundary();

private slots:
    void boundaryAdded();
    void notifyInvalidBoundaryMarked();
    void handleKeepBoundaryResponse(int response);
    void handleDeleteBoundariesResponse(int response);
    void handleAboutToStopJob();
    void saveBoundaryData();

private:
    void vCancel();

    QMetaObject::Connection m_jobConnection;
};

// The one arbitrator, built on first use.
BoundaryArbitrator* arbitrator();

// Areas for the operator: hectares or acres with 0 decimals above 1000, 1 above 100, else 2.
double dAreaFactor(bool metric);
int iAreaDecimals(double value);

} // namespace QMBoundaryArbitrator
