// The body of every pop-up message, query and wait message: icons, a title, a text (optionally
// scrollable) and a grid of buttons, sized for the base screen. Button signals carry the form.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QuenmarkPushButton;

class CFormWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CFormWidget(QWidget* parent = nullptr);
    ~CFormWidget() override;

    // The body of a pop-up overlay: the parts given (an empty title or text or a null pixmap is
    // left out), at the overlay's top left, the overlay kept at the form's size.
    static CFormWidget* pclCreateOverlayBody(QWidget* overlay, const QString& title, const QString& text,
                                             const QPixmap& pixmap);

    // An empty text or a null pixmap removes that part.
    void vSetTitle(const QString& title);
    void vSetText(const QString& text);
    void vSetPixmap(const QPixmap& pixmap, bool left);
    QString title() const;
    QString text() const;
    QPixmap pixmap(bool left) const;

    void vSetTextScrollable(bool scrollable);
    bool bTextScrollable() const { return m_bTextScrollable; }

    void vSetButtonCount(int buttonRow, int buttonColumn);
    void vSetButtonText(int buttonIndex, const QString& text);
    void vSetButtonIcon(int buttonIndex, const QIcon& icon);
    void vSetButtonEnabled(int buttonIndex, bool enabled);
    QuenmarkPushButton* pclGetButton(int buttonIndex);
    void vSetButtonSpacing(int spacing);
    int iButtonCount() const { return m_btnCount; }
    int iButtonRows() const { return m_btnRows; }
    int iButtonColumns() const { return m_btnColumns; }

    // The layout parts, for pages that add to them and for tests of the arrangement.
    QVBoxLayout* outerLayout() const { return m_pclOuterLayout; }
    QHBoxLayout* topRow() const { return m_pclTopRow; }
    QGridLayout* buttonGrid() const { return m_pclButtonGrid; }
    QSpacerItem* buttonSpacer() const { return m_pclButtonSpacer; }
    QScrollArea* scrollArea() const { return m_pclScrollArea; }
    QLabel* titleLabel() const { return m_pclTitle; }
    QLabel* textLabel() const { return m_pclText; }

signals:
    void ButtonPressed(CFormWidget* sender, int buttonIndex);
    void ButtonReleased(CFormWidget* sender, int buttonIndex);
    void ButtonToggleChanged(CFormWidget* sender, int buttonIndex, bool state);
    void Resized();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void vButtonPressed(int id);
    void vButtonReleased(int id);
    void vButtonToggleChanged(int id, bool state);

private:
    QLabel* pclMakeLabel();
    QLabel* pclMakeIconLabel();
    void vPlaceParts();
    void vCreateButton(int id);
    void vDeleteButton(QuenmarkPushButton* button);
    void vAttachButtonGrid();
    void vDetachButtonGrid();
    void vLayOutButtons();
    void vCheckIndex(int buttonIndex) const;
    void vFitToContents();

    QLabel* m_pclTitle = nullptr;
    QLabel* m_pclText = nullptr;
    QLabel* m_pclLeftIcon = nullptr;
    QLabel* m_pclRightIcon = nullptr;
    QScrollArea* m_pclScrollArea = nullptr;
    QList<QuenmarkPushButton*> m_buttons;
    QVBoxLayout* m_pclOuterLayout = nullptr;
    QHBoxLayout* m_pclTopRow = nullptr;
    QGridLayout* m_pclButtonGrid = nullptr;
    QSpacerItem* m_pclButtonSpacer = nullptr;
    // The grid and spacer belong to the outer layout while buttons exist, to the form otherwise.
    std::unique_ptr<QGridLayout> m_detachedGrid;
    std::unique_ptr<QSpacerItem> m_detachedSpacer;
    int m_btnRows = 0;
    int m_btnColumns = 0;
    int m_btnCount = 0;
    bool m_bPaintBackground = true;
    bool m_bTextScrollable = false;
};
