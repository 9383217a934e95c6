#pragma once
// The Qt widget classes that window headers hold pointers to, declared once.
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;
