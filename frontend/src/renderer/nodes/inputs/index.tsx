import type { ComponentType } from 'react';
import type { FamilyRenderer } from '../../family';
import { Accordion } from './Accordion';
import { Breadcrumbs } from './Breadcrumbs';
import { Button } from './Button';
import { Calendar } from './Calendar';
import { Checkbox } from './Checkbox';
import { Chips } from './Chips';
import { CodeBlock } from './CodeBlock';
import { ColorWell } from './ColorWell';
import type { ControlProps } from './control-props';
import { DateTimeField } from './DateTimeField';
import { Dropdown } from './Dropdown';
import { FileField } from './FileField';
import { Form } from './Form';
import { Knob } from './Knob';
import { Link } from './Link';
import { ListTile } from './ListTile';
import { Pagination } from './Pagination';
import { RadioGroup } from './RadioGroup';
import { Rating } from './Rating';
import { SearchField } from './SearchField';
import { SegmentedControl } from './SegmentedControl';
import { SignaturePad } from './SignaturePad';
import { Slider } from './Slider';
import { Stepper } from './Stepper';
import { Tabs } from './Tabs';
import { TextField } from './TextField';
import { Toggle } from './Toggle';
import { ToggleButtonGroup } from './ToggleButtonGroup';
import { Tree } from './Tree';

function DateField(props: ControlProps) {
  return <DateTimeField {...props} kind="date" />;
}

function TimeField(props: ControlProps) {
  return <DateTimeField {...props} kind="time" />;
}

const CONTROLS: Readonly<Record<string, ComponentType<ControlProps>>> = {
  button: Button,
  input_text: TextField,
  text_field: TextField,
  text_input: TextField,
  slider: Slider,
  range: Slider,
  toggle: Toggle,
  switch: Toggle,
  dropdown: Dropdown,
  select: Dropdown,
  picker: Dropdown,
  checkbox: Checkbox,
  radio: RadioGroup,
  radio_group: RadioGroup,
  chip: Chips,
  chip_group: Chips,
  chips: Chips,
  stepper: Stepper,
  number_input: Stepper,
  counter: Stepper,
  rating: Rating,
  star_rating: Rating,
  stars: Rating,
  segmented_control: SegmentedControl,
  segmented: SegmentedControl,
  button_group: SegmentedControl,
  search_input: SearchField,
  search: SearchField,
  search_bar: SearchField,
  tab_bar: Tabs,
  tabs: Tabs,
  tab_view: Tabs,
  accordion: Accordion,
  expandable: Accordion,
  expansion_tile: Accordion,
  collapsible: Accordion,
  list_tile: ListTile,
  list_item: ListTile,
  date_input: DateField,
  date_picker: DateField,
  time_input: TimeField,
  time_picker: TimeField,
  color_picker: ColorWell,
  color_input: ColorWell,
  file_input: FileField,
  file_upload: FileField,
  breadcrumbs: Breadcrumbs,
  breadcrumb: Breadcrumbs,
  pagination: Pagination,
  pager: Pagination,
  calendar: Calendar,
  month_view: Calendar,
  tree_view: Tree,
  tree: Tree,
  link: Link,
  hyperlink: Link,
  anchor: Link,
  code_block: CodeBlock,
  code_snippet: CodeBlock,
  toggle_button_group: ToggleButtonGroup,
  knob: Knob,
  dial: Knob,
  signature_pad: SignaturePad,
  form: Form,
};

/**
 * Draws an input control: each keeps its own state from the node it was
 * first drawn with, so it is an element of its component, never a plain call.
 */
export const renderInputsNode: FamilyRenderer = (type, node, widgetId) => {
  const Control = Object.hasOwn(CONTROLS, type) ? CONTROLS[type] : undefined;
  return Control ? <Control node={node} widgetId={widgetId} /> : null;
};
