// The drop-down list and editable combo box of every choice field. The caller owns the value;
// the widget keeps only whether it is open and which option is highlighted.
import './widgets.css';

import {
  useCallback,
  useEffect,
  useImperativeHandle,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type Ref,
} from 'react';

export interface CustomSelectProps {
  options: readonly string[];
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  displayMap?: Readonly<Record<string, string>>;
  className?: string;
  id?: string;
  disabled?: boolean;
  editable?: boolean;
  ref?: Ref<HTMLDivElement>;
}

// The map's entry when it is not empty, else the value, else the placeholder.
export function labelOf(value: string, displayMap?: Readonly<Record<string, string>>, placeholder?: string): string {
  const mapped = displayMap && Object.hasOwn(displayMap, value) ? displayMap[value] : '';
  if (mapped) return mapped;
  if (value) return value;
  return placeholder ?? '';
}

// Non-editable keys that the widget takes whole: no default, not passed on.
const TAKEN_KEYS = new Set(['ArrowDown', 'ArrowUp', 'Enter', ' ', 'PageUp', 'PageDown', 'Home', 'End']);
// Left to enclosing listeners: "i" toggles the file-info panel even from a drop-down.
const PASSED_KEYS = new Set(['i', 'I', 'ı', 'İ']);

type FieldFocus = 'initial' | 'focused' | 'blurred';

export function CustomSelect({
  options,
  value,
  onChange,
  placeholder,
  displayMap,
  className,
  id,
  disabled = false,
  editable = false,
  ref,
}: CustomSelectProps) {
  const [isOpen, setIsOpen] = useState(false);
  const [highlighted, setHighlighted] = useState(-1);
  const [movedByKeys, setMovedByKeys] = useState(false);
  const [fieldFocus, setFieldFocus] = useState<FieldFocus>('initial');
  const containerRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const optionRefs = useRef<(HTMLLIElement | null)[]>([]);
  const focusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // Callers focus the widget through its container.
  useImperativeHandle(ref, () => containerRef.current as HTMLDivElement, []);

  const focusTarget = useCallback(
    () => (editable ? inputRef.current : containerRef.current),
    [editable],
  );

  const open = useCallback(
    (byKeys: boolean) => {
      if (disabled) return;
      const index = options.indexOf(value);
      setIsOpen(true);
      setHighlighted(index >= 0 ? index : 0);
      setMovedByKeys(byKeys);
      if (focusTimer.current) clearTimeout(focusTimer.current);
      focusTimer.current = setTimeout(() => {
        focusTimer.current = null;
        focusTarget()?.focus();
      }, 0);
    },
    [disabled, options, value, focusTarget],
  );

  const close = useCallback(() => {
    setIsOpen(false);
    setHighlighted(-1);
  }, []);

  const choose = (option: string, withEnter: boolean) => {
    onChange(option);
    close();
    if (editable && withEnter) inputRef.current?.blur();
    else focusTarget()?.focus();
  };

  useEffect(() => () => {
    if (focusTimer.current) clearTimeout(focusTimer.current);
  }, []);

  // A press anywhere outside closes the list without changing the value.
  useEffect(() => {
    const onMouseDown = (e: MouseEvent) => {
      const container = containerRef.current;
      if (container && !container.contains(e.target as Node)) close();
    };
    document.addEventListener('mousedown', onMouseDown);
    return () => document.removeEventListener('mousedown', onMouseDown);
  }, [close]);

  useEffect(() => {
    if (!isOpen || highlighted < 0) return;
    optionRefs.current[highlighted]?.scrollIntoView?.({ block: 'nearest' });
  }, [isOpen, highlighted]);

  // React's wheel listeners are passive; the page must not scroll along with the list.
  useEffect(() => {
    const list = listRef.current;
    if (!isOpen || !list) return;
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      list.scrollTop += e.deltaY;
    };
    list.addEventListener('wheel', onWheel, { passive: false });
    return () => list.removeEventListener('wheel', onWheel);
  }, [isOpen]);

  const moveHighlight = (delta: 1 | -1) => {
    if (!isOpen) {
      open(true);
      return;
    }
    if (delta < 0 && highlighted === 0) {
      close();
      return;
    }
    setHighlighted(Math.min(Math.max(highlighted + delta, 0), options.length - 1));
    setMovedByKeys(true);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (disabled) return;
    const key = e.key;
    if (editable) {
      if (key === 'Tab') {
        if (isOpen) close();
        return;
      }
      if (key !== 'ArrowDown' && key !== 'ArrowUp' && key !== 'Enter' && key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      if (key === 'Enter') {
        // Typed text stays unless an option was picked with the arrows.
        const option = options[highlighted];
        if (isOpen && movedByKeys && highlighted >= 0 && option !== undefined) {
          choose(option, true);
        } else {
          close();
          inputRef.current?.blur();
        }
      } else if (key === 'Escape') {
        if (isOpen) close();
      } else {
        moveHighlight(key === 'ArrowDown' ? 1 : -1);
      }
      return;
    }

    if (PASSED_KEYS.has(key)) return;
    if (key === 'Escape') {
      if (!isOpen) return;
      e.preventDefault();
      e.stopPropagation();
      close();
      return;
    }
    e.stopPropagation();
    if (!TAKEN_KEYS.has(key)) return;
    e.preventDefault();
    if (key === 'Enter') {
      if (!isOpen) {
        open(false);
        return;
      }
      const option = options[highlighted];
      if (highlighted >= 0 && option !== undefined) choose(option, true);
    } else if (key === 'ArrowDown' || key === 'ArrowUp') {
      moveHighlight(key === 'ArrowDown' ? 1 : -1);
    }
  };

  const onBlur = (e: FocusEvent<HTMLDivElement>) => {
    const next = e.relatedTarget as Node | null;
    if (isOpen && !(next && containerRef.current?.contains(next))) close();
  };

  const onTriggerClick = () => {
    if (disabled) return;
    if (!isOpen) open(false);
    else if (!editable) close();
  };

  const classes = ['custom-select-container', className, disabled ? 'disabled' : ''].filter(Boolean).join(' ');
  const fieldPlaceholder =
    fieldFocus === 'focused' ? '' : fieldFocus === 'blurred' ? placeholder || '--' : placeholder;

  return (
    <div
      ref={containerRef}
      className={classes}
      id={editable ? undefined : id}
      data-open={isOpen ? 'true' : 'false'}
      tabIndex={disabled || editable ? -1 : 0}
      style={disabled ? { opacity: 0.5, pointerEvents: 'none' } : undefined}
      onKeyDown={onKeyDown}
      onBlur={onBlur}
    >
      <div className="custom-select-trigger" onClick={onTriggerClick}>
        {editable ? (
          <input
            ref={inputRef}
            type="text"
            id={id}
            placeholder={fieldPlaceholder}
            value={value}
            disabled={disabled}
            autoComplete="off"
            spellCheck={false}
            onChange={(e) => onChange(e.target.value)}
            onFocus={() => setFieldFocus('focused')}
            onBlur={() => setFieldFocus('blurred')}
            style={{
              background: 'none',
              border: 'none',
              outline: 'none',
              width: 'calc(100% - 20px)',
              height: '100%',
              color: 'inherit',
              font: 'inherit',
              padding: 0,
              cursor: 'text',
              userSelect: 'text',
            }}
          />
        ) : (
          <span>{labelOf(value, displayMap, placeholder)}</span>
        )}
      </div>
      {isOpen && (
        <ul className="custom-select-options" ref={listRef} role="listbox">
          {options.map((option, index) => (
            <li
              key={`${index}:${option}`}
              ref={(el) => {
                optionRefs.current[index] = el;
              }}
              role="option"
              aria-selected={option === value}
              className={[
                'custom-select-option',
                option === value ? 'selected' : '',
                index === highlighted ? 'highlighted' : '',
              ].filter(Boolean).join(' ')}
              onMouseEnter={() => {
                setHighlighted(index);
                setMovedByKeys(false);
              }}
              onMouseDown={(e) => e.preventDefault()}
              onClick={() => choose(option, false)}
            >
              {labelOf(option, displayMap, placeholder)}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
