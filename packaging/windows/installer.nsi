; The Quillmark installer (scripts/package-windows builds it with makensis).
;
; Installs for the current user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Quillmark; adds a Start menu entry and an "Apps & features" entry whose
; uninstaller removes the program and nothing else: the user's Documents\Quillmark is never touched.
; "setup.exe /S" installs silently, "uninstall.exe /S" removes silently.
;
; Defined on the command line: VERSION (e.g. 1.0), FILE_VERSION (1.0.0.0), STAGE (the folder with
; quillmark.exe and everything beside it), OUTFILE, ICON, and UNINSTALL_LIST (a file of Delete and
; RMDir lines naming exactly the staged files and folders, deepest first).

Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP_NAME "Quillmark"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmark"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP_NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${APP_NAME}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Quillmark developers"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillmark.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${APP_NAME}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running Quillmark holds this mark (a named mutex of the user's session) and keeps its files
; open. Setup and the uninstaller ask it to close, as closing its window does (it first finishes
; what it is writing), and go on only once it has ended: the user is asked to close it (Retry) or to
; stop (Cancel); a silent run stops, with exit status 2, when it has not ended within 30 s.
!define RUNNING_MARK "Local\QuillmarkRunning"

!macro CLOSE_RUNNING_PROGRAM UN
Function ${UN}CloseRunningProgram
    check:
        StrCpy $R2 0
    ask:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
        IntPtrCmp $0 0 ended
        System::Call 'kernel32::CloseHandle(p r0)'
        FindWindow $1 "" "${APP_NAME}"
        IntCmp $1 0 +2
        SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=1000
        Sleep 500
        IntOp $R2 $R2 + 1
        IntCmp $R2 60 0 ask 0
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${APP_NAME} is still running. Close it (save what you are editing first), then choose Retry." \
            /SD IDCANCEL IDRETRY check
        SetErrorLevel 2
        Quit
    ended:
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PROGRAM ""
!insertmacro CLOSE_RUNNING_PROGRAM "un."

Function .onInit
    SetShellVarContext current
    Call CloseRunningProgram
FunctionEnd

Function un.onInit
    SetShellVarContext current
    Call un.CloseRunningProgram
FunctionEnd

Section "Quillmark" SecMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    ; A program still running would keep its files; the installer says so and may be retried.
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\quillmark.exe" "" "$INSTDIR\quillmark.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillmark developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillmark.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; Size in KiB, as "Apps & features" shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there: the files it copied, one by one, then the folders if they are
; empty, the Start menu entry and the "Apps & features" entry. Nothing is removed by folder, so a
; folder chosen by the user (even one holding the workspace) keeps every file of the user's; the
; workspace in the Documents folder is never looked at.
; A file that cannot be removed (held by another program) fails the uninstall, which then keeps its
; "Apps & features" entry to be run again, and says so: it never reports success while files remain.
Section "Uninstall"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    !include "${UNINSTALL_LIST}"
    ; The uninstaller itself stays while files remain, so that it can be run again.
    IfFileExists "$INSTDIR\quillmark.exe" left 0
    IfFileExists "$INSTDIR\platforms\qwindows.dll" left 0
    IfFileExists "$INSTDIR\Qt6Core.dll" left removed
    left:
        SetErrorLevel 1
        MessageBox MB_ICONSTOP "Some files of ${APP_NAME} in $INSTDIR could not be removed, as another program holds them. Close it and uninstall again." /SD IDOK
        Abort "Some files could not be removed."
    removed:
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

