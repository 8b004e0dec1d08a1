// Colour scheme, backlight brightness, screenshot mode and touch-screen calibration. The page also
// applies the stored colour scheme once the event loop runs after start-up, falling back to the
// first scheme made for this display when the stored one is missing or made for another.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <QStringList>

class CPopupQuery;
class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;
class SettingSpinBox;

namespace ToolsViewWidgets
{
class ToolsViewConsoleDisplay_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConsoleDisplay_MainPage(QWidget* parent);
    QString title() const override;

    SettingComboBox* colorSchemeCombo() const { return m_colorScheme; }
    SettingSpinBox* brightnessBox() const { return m_brightness; }
    QuenmarkPushButton* calibrationButton() const { return m_start; }
    SettingComboBox* screenShotCombo() const { return m_screenShot; }
    SettingHelpButton* helpButton(int id) const;

    // The folder "stylesheets" beside the program, and the sheets in it made for this display.
    static QString styleSheetDirectory();
    static QStringList styleSheetFiles();
    // Test seam: another folder in place of the program's own; empty returns to it.
    static void setStyleSheetFolderForTest(const QString& folder);

protected slots:
    void retranslate() override;
    void jobStateChanged(bool jobActive) override;

private slots:
    void colorSchemeChanged(int index);
    void brightnessChanged(int value);
    void startCalibrationButtonPressed();
    void startCalibration();
    void handleYesNoQueryResponse(CPopupQuery* query, int response);
    void handleOkayQueryResponse(CPopupQuery* query, int response);
    void screenShotChanged(int index);
    void showHelp(int id);
    void initStyleSheet();

private:
    bool populateColorSchemeCombo();
    bool populateScreenShotCombo();
    void changeStyleSheet(const QString& fileName);

    SettingHelpButton* m_colorSchemeHelp = nullptr;
    SettingComboBox* m_colorScheme = nullptr;
    SettingHelpButton* m_brightnessHelp = nullptr;
    SettingSpinBox* m_brightness = nullptr;
    SettingHelpButton* m_calibrationHelp = nullptr;
    QuenmarkPushButton* m_start = nullptr;
    SettingHelpButton* m_screenShotHelp = nullptr;
    SettingComboBox* m_screenShot = nullptr;
};
} // namespace ToolsViewWidgets
