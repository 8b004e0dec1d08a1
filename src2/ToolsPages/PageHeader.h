// The one-line header above a tools page: where the operator is, elided at the left so the
// nearest menu stays readable, and a back button when the page can go back. What going back means
// is the owning page's business.
#pragma once

#include <QString>
#include <QWidget>

class QtElidedLabel;

class PageHeader : public QWidget
{
    Q_OBJECT

public:
    PageHeader(bool showBackButton, QWidget* parent = nullptr);

    QtElidedLabel* contextLabel() const { return m_contextLabel; }
    // The whole context, before the label shortens it.
    const QString& context() const { return m_context; }

signals:
    void goBack();

public slots:
    void setContext(QString context);

private slots:
    void goBackPressed();

private:
    QtElidedLabel* m_contextLabel;
    QString m_context;
};
