// What both layouts load with them: host dialog and window access and the language list.
export {
  ask, closeWindow, confirm, isWindowMaximized, message, minimizeWindow, openDialog, saveDialog, setWindowFocus,
} from '../platform/host';
export { SUPPORTED_LANGUAGES } from '../i18n/languages';
