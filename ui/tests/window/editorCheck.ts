// The lyrics editor's content in the real window (WebKitGTK): our serializer reads back the text
// put in, and the lines the editing surface makes for Enter, Shift+Enter and Backspace.
import { editorNodesFor, replaceContent, serializeEditor } from '../../lyrics/editorContent';

const TEXT = "[Am] Ankara'nın taşına bak\nC\u200b G\n\n<Intro> değil\nGözlerin ışıl ışıl";

function caretAtEnd(root: HTMLElement) {
  const range = document.createRange();
  range.selectNodeContents(root);
  range.collapse(false);
  const selection = getSelection()!;
  selection.removeAllRanges();
  selection.addRange(range);
}

export function checkEditor(): Record<string, unknown> {
  const root = document.createElement('div');
  root.contentEditable = 'true';
  root.style.whiteSpace = 'pre-wrap';
  document.body.append(root);
  const plain = 'Am C\nsöz\n\nson';
  try {
    replaceContent(root, editorNodesFor(TEXT));
    const roundTrip = serializeEditor(root) === TEXT;
    replaceContent(root, editorNodesFor(plain));
    root.focus();
    caretAtEnd(root);
    document.execCommand('insertParagraph');
    document.execCommand('insertText', false, 'yeni');
    const afterEnter = serializeEditor(root);
    document.execCommand('insertLineBreak');
    document.execCommand('insertText', false, 'x');
    const afterShiftEnter = serializeEditor(root);
    document.execCommand('delete');
    document.execCommand('delete');
    const afterBackspace = serializeEditor(root);
    return { roundTrip, afterEnter, afterShiftEnter, afterBackspace, innerText: root.innerText };
  } finally {
    root.remove();
  }
}
